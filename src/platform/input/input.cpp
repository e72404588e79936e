/*
 * Answers game code's input questions from the current InputSystem and keeps no state itself.
 * Mouse buttons are turned into key codes and asked about like keys, and axes are computed from
 * held keys.
 */
#include "platform/input/input.h"

#include "platform/core/log.h"

namespace engine {

namespace {
InputSystem& In() { return InputSystem::Instance(); }
// Relies on the buttons' key codes following Mouse0 in order: button 2 becomes Mouse0 + 2.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }
bool ValidButton(int button) { return button >= 0 && button <= 2; }
}  // namespace

bool Input::GetKey(KeyCode k) { return In().GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return In().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return In().GetKeyUp(k); }
bool Input::anyKey() { return In().anyKey(); }
bool Input::anyKeyDown() { return In().anyKeyDown(); }
// The range check runs first, so an invalid button gives false instead of being looked up as some
// unrelated key.
bool Input::GetMouseButton(int b) { return ValidButton(b) && In().GetKey(MouseKey(b)); }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && In().GetKeyDown(MouseKey(b)); }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && In().GetKeyUp(MouseKey(b)); }

Vector3 Input::mousePosition() {
  const Vector2& p = In().mousePosition();
  return {p.x, p.y, 0};
}

int Input::touchCount() { return static_cast<int>(In().touches().size()); }

// A bad index is logged and yields a default Touch, so callers should stay below touchCount().
Touch Input::GetTouch(int index) {
  const auto& t = In().touches();
  if (index < 0 || index >= static_cast<int>(t.size())) {
    Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " out of bounds (" + std::to_string(t.size()) +
                    " touches)");
    return {};
  }
  return t[static_cast<size_t>(index)];
}

// Opposite directions cancel: Right and Left together give 1 - 1 = 0, while Right and D together
// still give 1. Axis names are matched with exact case.
float Input::GetAxisRaw(std::string_view axis) {
  auto held = [](KeyCode a, KeyCode b) { return In().GetKey(a) || In().GetKey(b); };
  if (axis == "Horizontal")
    return (held(KeyCode::RightArrow, KeyCode::D) ? 1.0f : 0.0f) - (held(KeyCode::LeftArrow, KeyCode::A) ? 1.0f : 0.0f);
  if (axis == "Vertical")
    return (held(KeyCode::UpArrow, KeyCode::W) ? 1.0f : 0.0f) - (held(KeyCode::DownArrow, KeyCode::S) ? 1.0f : 0.0f);
  Debug::LogError("Input Axis " + std::string(axis) + " is not setup.");
  return 0.0f;
}

bool Cursor::visible() { return In().cursorVisible(); }
void Cursor::SetVisible(bool v) { In().SetCursorVisible(v); }

}  // namespace engine
