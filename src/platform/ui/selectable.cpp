/*
 * Turns pointer events into press counts, clicks and slider values, and works out the tint for the
 * current state. That state is computed on request from the flag, the canvas groups above and the
 * press count, so a change in a group needs no notification here. Every change of a slider's value
 * goes through Set, which constrains it, moves the fill and handle, and then runs the listeners if
 * asked.
 */
#include "platform/ui/selectable.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {
Color Mul(const Color& c, float m) {
  return {Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m)};
}
}  // namespace

const ClassInfo& Selectable::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<Selectable>("Selectable").Field("interactable", &Selectable::interactable));
  return info;
}

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(gameObject()).interactable; }

Selectable::State Selectable::currentState() const {
  // Tested before the press count, so an element that is blocked while held shows as disabled at
  // once.
  if (!IsInteractable()) return State::Disabled;
  return pressCount_ > 0 ? State::Pressed : State::Normal;
}

Color Selectable::currentTint() const {
  switch (currentState()) {
    case State::Disabled: return Mul(colors.disabledColor, colors.colorMultiplier);
    case State::Pressed: return Mul(colors.pressedColor, colors.colorMultiplier);
    case State::Normal: break;
  }
  return Mul(colors.normalColor, colors.colorMultiplier);
}

Graphic* Selectable::tintTarget() const { return targetGraphic ? targetGraphic : gameObject().GetComponent<Graphic>(); }

// A count instead of a flag: with two pointers down and one lifted, 1 remains and the element is
// still pressed.
void Selectable::OnPointerDown(const PointerEventData&) { ++pressCount_; }

void Selectable::OnPointerUp(const PointerEventData&) {
  // OnDisable may have dropped the matching press already; a count below zero would hide the next
  // one.
  if (pressCount_ > 0) --pressCount_;
}

// Without this, an element disabled while held could come back looking pressed.
void Selectable::OnDisable() { pressCount_ = 0; }

const ClassInfo& Button::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<Button>("Button", &Selectable::StaticClass())
                                              .Property("listeners", [](const Button& b) {
                                                return std::to_string(b.onClick.listenerCount());
                                              }));
  return info;
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

const ClassInfo& Slider::StaticClass() {
  static const ClassInfo info = std::move(
      ClassInfo::Of<Slider>("Slider", &Selectable::StaticClass())
          .Op("SetValue", &Slider::SetValue)
          .Op("SetNormalizedValue", &Slider::SetNormalizedValue)
          .Field("direction", &Slider::direction)
          .Property(
              "value", [](const Slider& s) { return FormatFloat(s.value()); },
              [](Slider& s, const std::string& t) {
                // Text that does not parse changes nothing and returns false; the setters for the
                // limits and wholeNumbers do the same.
                auto v = ParseFloat(t);
                if (v) s.SetValue(*v);
                return v.has_value();
              })
          .Property(
              "minValue", [](const Slider& s) { return FormatFloat(s.minValue()); },
              [](Slider& s, const std::string& t) {
                auto v = ParseFloat(t);
                if (v) s.SetMinValue(*v);
                return v.has_value();
              })
          .Property(
              "maxValue", [](const Slider& s) { return FormatFloat(s.maxValue()); },
              [](Slider& s, const std::string& t) {
                auto v = ParseFloat(t);
                if (v) s.SetMaxValue(*v);
                return v.has_value();
              })
          .Property(
              "wholeNumbers", [](const Slider& s) { return std::string(s.wholeNumbers() ? "true" : "false"); },
              [](Slider& s, const std::string& t) {
                auto v = ParseBool(t);
                if (v) s.SetWholeNumbers(*v);
                return v.has_value();
              }));
  return info;
}

float Slider::Constrain(float v) const {
  // NaN equals nothing, itself included, so once stored it would make Set see a change on every
  // call.
  if (std::isnan(v)) v = min_;
  // The limits may be given in reverse; min 10 and max 0 still accept 0 to 10.
  float lo = std::fmin(min_, max_), hi = std::fmax(min_, max_);
  v = Mathf::Clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Constrain(v);
  // The visuals are refreshed even for an unchanged value because a limit may have moved: value 5
  // with max going from 10 to 20 shifts the handle from 0.5 to 0.25, with no event.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  // Stored and drawn before the listeners run, so a listener that reads value() gets the new one.
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  // The limit is stored first so that Set constrains against it; raising min to 5 over a value of
  // 3 moves the value to 5 and notifies.
  min_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. Reversed ones work: min 10, max 0 and value 8 give -2 / -10
  // = 0.2.
  if (max_ == min_) return 0;
  return Mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * Mathf::Clamp01(t)); }

void Slider::SetFromPointer(const Vector2& p) {
  RectTransform* area = nullptr;
  // The handle moves with the value, so its parent serves as the fixed track to measure against;
  // next comes the fill's parent, then the slider's own rectangle.
  if (handleRect && handleRect->transform().parent()) area = handleRect->transform().parent()->gameObject().GetComponent<RectTransform>();
  if (!area && fillRect && fillRect->transform().parent()) area = fillRect->transform().parent()->gameObject().GetComponent<RectTransform>();
  if (!area) area = &EnsureRectTransform(gameObject());
  Rect r = area->rect();
  Vector2 l = area->ScreenToLocal(p);
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  // A pointer 50 units into a track 200 wide gives 0.25, which RightToLeft turns into 0.75. A
  // track without extent gives 0 before that flip.
  float t = horizontal ? (r.width != 0 ? (l.x - r.x) / r.width : 0) : (r.height != 0 ? (l.y - r.y) / r.height : 0);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  // The press is counted even when the slider is blocked, which keeps it paired with the later
  // release.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  // The slider can be disabled or blocked in the middle of a drag, so both are checked at each
  // move.
  if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  if (fillRect) {
    // Starts as the full area, then one edge moves: t 0.3 sets the far edge to 0.3, or in a
    // reversed direction the near edge to 0.7.
    Vector2 mn{0, 0}, mx{1, 1};
    if (horizontal) (reverse ? mn.x : mx.x) = reverse ? 1.0f - t : t;
    else (reverse ? mn.y : mx.y) = reverse ? 1.0f - t : t;
    fillRect->SetAnchors(mn, mx);
  }
  if (handleRect) {
    float p = reverse ? 1.0f - t : t;
    if (horizontal) handleRect->SetAnchors({p, 0}, {p, 1});
    else handleRect->SetAnchors({0, p}, {1, p});
  }
}

// The initial value need not have passed through Set, so the fill and handle are placed for it
// here.
void Slider::Start() { UpdateVisuals(); }

}  // namespace engine
