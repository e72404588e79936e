#pragma once
// How scripts name objects: a bare name is the first object of that name anywhere in the
// loaded scenes (inactive ones too), "a/b/c" walks children by name below the first object
// named "a", and "*" with a component name is the first object, in scene order, carrying one.
// A miss says which part of the path found nothing.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace app::script {

struct ObjectLookup {
  engine::GameObject* object = nullptr;
  std::string error;  // why nothing was found
};

ObjectLookup FindObject(const engine::World& world, std::string_view path);

struct ComponentLookup {
  engine::GameObject* object = nullptr;
  engine::Component* component = nullptr;
  std::string error;
};

// PATH COMPONENT as the commands that name a component take them.
ComponentLookup FindComponent(const engine::World& world, std::string_view path, std::string_view className);

}  // namespace app::script
