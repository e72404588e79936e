#pragma once
// Scene references as the race controller's steps use them. A missing reference is a scene
// data error: it is logged with the field's name and ends the step that met it, so the
// next frame or timed call can try again.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game::play_refs {

template <typename T>
bool Present(const T* ref, const char* field) {
  if (ref) return true;
  engine::Debug::LogError(std::string("play: ") + field + " is not set in the race scene");
  return false;
}

// A child found by name (or index) that the step needs.
inline engine::GameObject* Child(engine::GameObject* parent, const char* name) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform().Find(name);
  if (!t) {
    engine::Debug::LogError("play: " + parent->name() + " has no child " + name);
    return nullptr;
  }
  return &t->gameObject();
}
inline engine::GameObject* Child(engine::GameObject* parent, int index) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform().GetChild(index);
  if (!t) {
    engine::Debug::LogError("play: " + parent->name() + " has no child " + std::to_string(index));
    return nullptr;
  }
  return &t->gameObject();
}
// An object found by name at run time (first active one).
inline engine::GameObject* Named(const char* name) {
  engine::GameObject* o = engine::GameObject::Find(name);
  if (!o) engine::Debug::LogError(std::string("play: no active object named ") + name);
  return o;
}

}  // namespace game::play_refs

// Ends the current step when the reference is missing.
#define PLAY_NEED(ref) \
  if (!::game::play_refs::Present(ref, #ref)) return
#define PLAY_NEED_CO(ref) \
  if (!::game::play_refs::Present(ref, #ref)) co_return

namespace game::play_refs {
// Shows or hides a referenced object; false (logged) when the reference is missing.
inline bool SetActive(engine::GameObject* o, bool on, const char* field) {
  if (!Present(o, field)) return false;
  o->SetActive(on);
  return true;
}
}  // namespace game::play_refs

// Shows or hides a field's object, ending the step when it is missing.
#define PLAY_SHOW(ref, on) \
  if (!::game::play_refs::SetActive(ref, on, #ref)) return
#define PLAY_SHOW_CO(ref, on) \
  if (!::game::play_refs::SetActive(ref, on, #ref)) co_return
