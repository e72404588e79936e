#pragma once
// Interactive interface elements: Button (click listeners) and Slider (a value between limits).
// Both have the clickable flag `interactable`; a canvas group with interactable false above
// them makes them unclickable too.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/ui_event.h"

namespace engine {

// Components that follow a pointer moving while it is held on them.
class PointerDragHandler {
 public:
  virtual ~PointerDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

class Selectable : public Component {
  ENGINE_COMPONENT(Selectable)
 public:
  enum class State { Normal, Pressed, Disabled };

  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // tinted by state; the Graphic on the same object if null
  ColorBlock colors;

  // interactable, and no canvas group above says otherwise.
  bool IsInteractable() const;
  State currentState() const;
  // The tint the drawer multiplies into the target graphic's colour.
  Color currentTint() const;
  Graphic* tintTarget() const;
  // Chosen by keyboard or game controller navigation: the drawer rings it.
  bool focused() const { return focused_; }
  void SetFocused(bool focused) { focused_ = focused; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 protected:
  int pressCount_ = 0;  // pointers holding it down
  bool focused_ = false;
};

class Button : public Selectable {
  ENGINE_COMPONENT(Button)
 public:
  UIEvent<> onClick;
  // A click on an active, interactable button runs the listeners; otherwise nothing happens.
  void OnPointerClick(const PointerEventData& e) override;
};

class Slider : public Selectable, public PointerDragHandler {
  ENGINE_COMPONENT(Slider)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  RectTransform* fillRect = nullptr;    // stretched from the start to the value
  RectTransform* handleRect = nullptr;  // placed at the value
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to min..max (and rounded with wholeNumbers); listeners run when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void Start() override;

 private:
  void Set(float v, bool notify);
  void SetFromPointer(const Vector2& screenPoint);
  void UpdateVisuals();
  float Constrain(float v) const;
  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
};

}  // namespace engine
