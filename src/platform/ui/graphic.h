#pragma once
// Drawn interface elements: Graphic (colour, raycast target) and its kinds Image (a sprite,
// with fill amounts for bars and dials), RawImage (a texture) and Text.
#include <memory>
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Canvas;

class Graphic : public Component {
  ENGINE_COMPONENT(Graphic)
 public:
  Color color = Color::white();
  // Takes pointer input (and blocks it from what lies below) over its whole rectangle, even
  // where it is transparent or a fill leaves it empty. Off: clicks pass through.
  bool raycastTarget = true;

  // The element's rectangle (added when the element wakes; null before that if the scene
  // builder added none).
  RectTransform* rectTransform() const;
  // The nearest Canvas above (or on) this element, or null.
  Canvas* canvas() const;

  void Awake() override;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 corners
// BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 edges Bottom 0, Left 1, Top 2,
// Right 3; Radial360 Bottom 0, Right 1, Top 2, Left 3.

class Image : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  std::shared_ptr<Sprite> sprite;   // null draws a plain rectangle in `color`
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Rounded corners of this radius (canvas units) on a whole image; 0 is square.
  float cornerRadius = 0;
  // A soft drop shadow drawn under the image at this offset; alpha 0 draws none.
  Color shadowColor{0, 0, 0, 0};
  Vector2 shadowOffset{0, -4};

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);  // clamped to 0..1

  // The drawn shape in the rectangle's own space: triangles (3 vertices each) of positions
  // and texture coordinates. A filled image covers only its filled part; a fill of 0 is empty.
  struct Vertex {
    Vector2 position;
    Vector2 uv;
  };
  std::vector<Vertex> BuildGeometry() const;

 private:
  float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
  ENGINE_COMPONENT(RawImage)
 public:
  std::shared_ptr<Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
  ENGINE_COMPONENT(Text)
 public:
  std::string text;
  std::string font = "DejaVuSans";
  int fontSize = 14;                 // pixels (canvas units)
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // A drop shadow drawn under the glyphs at this offset (canvas units), so light text reads
  // over a bright sky or a white road line; alpha 0 draws none.
  Color shadowColor{0, 0, 0, 0};
  Vector2 shadowOffset{2, -2};
};

}  // namespace engine
