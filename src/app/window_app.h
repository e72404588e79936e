#pragma once
// What the window commands (play, screenshot) share: the --size option, choosing the scene
// to start from, and mouse picking of scene objects for a player's clicks.
#include <optional>
#include <string>

#include "app/options.h"
#include "platform/core/world.h"

namespace app {

// "--size WxH": from 320x240 to 7680x4320; an error text for anything else.
std::optional<std::string> ReadSize(const ParsedOptions& o, const std::string& name, int& width, int& height);
// Queues a scene of the build list by name or build index; false, with the list of scenes
// in `error`, when there is none such.
bool QueueScene(engine::World& world, const std::string& nameOrIndex, std::string& error);
// Pointer presses on scene objects (OnMouseDown / Drag / Up) find the collider under the
// pointer with a ray from the main camera, as a player's touch does.
void InstallColliderPicker();

}  // namespace app
