#pragma once
// What a pointer event tells the component that receives it (OnPointerDown / Up / Click).
#include "platform/core/math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = -1;            // -1/-2/-3 mouse buttons, 0.. touches
  Vector2 position;              // pixels from the bottom-left corner
  Vector2 pressPosition;         // where the pointer went down
  Vector2 delta;                 // moved since the previous event of this pointer
  GameObject* pointerPress = nullptr;      // the object that received the press
  GameObject* pointerCurrentRaycast = nullptr;  // the topmost element under the pointer now
  bool eligibleForClick = false;
  int clickCount = 0;
  bool dragging = false;
};

}  // namespace engine
