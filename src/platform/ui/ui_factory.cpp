/*
 * Builds interface objects in layers. CreatePanel makes the object and its rectangle, the image
 * and text builders add a graphic to a centred panel, and the button and slider builders put
 * further components and child panels on an image. The caller gets back a reference to the main
 * component and can go on configuring it from there.
 */
#include "platform/ui/ui_factory.h"

namespace engine::ui {

namespace {
// Serves as both anchor corners, which ties images and texts to the middle of their parent instead
// of stretching them with it.
const Vector2 kCentre{0.5f, 0.5f};
}

Canvas& CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject& o = GameObject::Create(name);
  o.AddComponent<RectTransform>();
  Canvas& c = o.AddComponent<Canvas>();
  c.sortingOrder = sortingOrder;
  c.FitToScreen();  // children placed right after need the canvas's size
  return c;
}

RectTransform& CreatePanel(const std::string& name, Transform& parent, const Vector2& anchorMin, const Vector2& anchorMax,
                           const Vector2& position, const Vector2& size) {
  GameObject& o = GameObject::Create(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.Set(anchorMin, anchorMax, position, size);
  return rt;
}

Image& CreateImage(const std::string& name, Transform& parent, const Vector2& position, const Vector2& size, const Color& color) {
  RectTransform& rt = CreatePanel(name, parent, kCentre, kCentre, position, size);
  Image& img = rt.gameObject().AddComponent<Image>();
  img.color = color;
  return img;
}

Text& CreateText(const std::string& name, Transform& parent, const std::string& text, const Vector2& position,
                 const Vector2& size, int fontSize, TextAnchor alignment) {
  RectTransform& rt = CreatePanel(name, parent, kCentre, kCentre, position, size);
  Text& t = rt.gameObject().AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = alignment;
  return t;
}

Text& CreateLabel(const std::string& name, Transform& parent, const std::string& text, const Vector2& position,
                  const Vector2& size, int fontSize, const Color& color) {
  // No alignment is passed, so the default from the declaration, MiddleCenter, centres the
  // caption.
  Text& t = CreateText(name, parent, text, position, size, fontSize);
  t.color = color;
  t.raycastTarget = false;
  return t;
}

Button& CreateButton(const std::string& name, Transform& parent, const std::string& label, const Vector2& position,
                     const Vector2& size) {
  // No colour is passed either, so the background is white by default and the black label below
  // stands out on it.
  Image& img = CreateImage(name, parent, position, size);
  Button& b = img.gameObject().AddComponent<Button>();
  b.targetGraphic = &img;
  if (!label.empty()) {
    // Anchors from corner to corner with zero extra size make the label cover the whole button,
    // whatever size that has.
    RectTransform& lr = CreatePanel("Text", img.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Text& t = lr.gameObject().AddComponent<Text>();
    t.text = label;
    t.fontSize = 24;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color::black();
    t.raycastTarget = false;
  }
  return b;
}

Slider& CreateSlider(const std::string& name, Transform& parent, const Vector2& position, const Vector2& size, float minValue,
                     float maxValue, float value) {
  Image& background = CreateImage(name, parent, position, size, Color{0.25f, 0.25f, 0.25f, 1});
  Slider& s = background.gameObject().AddComponent<Slider>();
  RectTransform& area = CreatePanel("Fill Area", background.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // Both anchors have x = 0, so the bar starts with no width at the left edge while spanning the
  // full height.
  RectTransform& fill = CreatePanel("Fill", area.transform(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
  fill.gameObject().AddComponent<Image>().color = Color{0.3f, 0.7f, 1.0f, 1};
  fill.gameObject().GetComponent<Image>()->raycastTarget = false;
  // The height adds to the stretched anchors: on a slider 30 high the handle is 20 wide and 40
  // high.
  RectTransform& handle = CreatePanel("Handle", background.transform(), {0, 0}, {0, 1}, {0, 0}, {20, 10});
  Image& knob = handle.gameObject().AddComponent<Image>();
  s.fillRect = &fill;
  s.handleRect = &handle;
  s.targetGraphic = &knob;
  // The limits go in before the value, so a start of 50 on a 0 to 100 slider is set with its range
  // already in place.
  s.SetMinValue(minValue);
  s.SetMaxValue(maxValue);
  s.SetValueWithoutNotify(value);
  return s;
}

}  // namespace engine::ui
