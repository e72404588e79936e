#pragma once
// The calls game code makes, named as its developers know them:
//   if (Input::GetKeyDown(KeyCode::Escape)) ...;   Cursor::SetVisible(true);
// They read the current World's InputSystem.
#include <string_view>

#include "platform/core/math.h"
#include "platform/input/input_system.h"

namespace engine {

struct Input {
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool anyKey();
  static bool anyKeyDown();
  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();  // pixels, z 0
  static int touchCount();
  // Index 0..touchCount()-1, in the order the fingers went down; a default touch (and an error
  // line) for an index out of range.
  static Touch GetTouch(int index);
  // "Horizontal" (left/right arrows, A/D) and "Vertical" (up/down arrows, W/S): -1, 0 or 1.
  // Other names give 0 and an error line.
  static float GetAxisRaw(std::string_view axis);
};

struct Cursor {
  static bool visible();
  static void SetVisible(bool v);
};

}  // namespace engine
