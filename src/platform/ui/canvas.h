#pragma once
// Canvases (the roots of user-interface trees, drawn over the 3D view in sort order), canvas
// scaling, and canvas groups (alpha and input switches for a whole branch).
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/render/rect.h"

namespace engine {

// Draws its children over the 3D view, covering the screen. Root canvases draw in ascending
// sort order (ties: the order they were enabled); later ones are on top and take input first.
// A nested canvas with overrideSorting draws as a canvas of its own with its sort order.
class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Canvas units per screen pixel inverse: screen pixels = canvas units * scaleFactor.
  float scaleFactor() const;
  // Places and sizes a root canvas over the screen (the event system and drawer call it).
  void FitToScreen();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

// Scales a root canvas so layouts made for a reference resolution fit any screen.
class CanvasScaler : public Component {
  ENGINE_COMPONENT(CanvasScaler)
 public:
  // ScaleWithShorterSide: the screen's shorter side spans the reference's shorter side, so
  // elements keep one size for a thumb whatever the screen's shape; the longer side gets
  // the room that is left.
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ScaleWithShorterSide };
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;                  // ConstantPixelSize
  Vector2 referenceResolution{1280, 720};    // ScaleWithScreenSize
  float matchWidthOrHeight = 0.0f;           // 0 match width, 1 match height (logarithmic blend)
  float ComputeScale(int screenWidth, int screenHeight) const;
};

// Alpha and input switches for its object and everything below it. An element under a group
// with alpha 0, interactable false or blocksRaycasts false neither takes nor blocks pointer
// input; alpha multiplies into the drawn colour.
class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// The combined effect of the enabled groups above an object (and on it).
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool TakesInput() const { return interactable && blocksRaycasts && alpha > 0.0f; }
};
GroupState GroupStateOf(const GameObject& o);

}  // namespace engine
