/*
 * Builds the triangles of interface images and describes the drawn element kinds to the class
 * system. Image::BuildGeometry takes the element's rectangle, shrinks it if the sprite's
 * proportions are to be kept, then has one helper append a quad, a rounded fan or a swept fan.
 * Texture coordinates are measured against the whole rectangle, so a partial fill crops the sprite
 * instead of squeezing it. Angles are in degrees, anticlockwise from the right, with y pointing
 * up.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {

using Vertex = Image::Vertex;

// A point's fraction across `r` picks the same fraction across `uv`: with x from 0 to 200, a point
// at 50 gives u = 0.25. A flat rectangle gives 0 instead of dividing by zero.
Vector2 UvAt(const Rect& r, const Rect& uv, const Vector2& p) {
  float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
  float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
  return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// `r` is the part drawn, `full` the rectangle that the texture spans.
void Quad(std::vector<Vertex>& out, const Rect& r, const Rect& full, const Rect& uv) {
  Vector2 a{r.xMin(), r.yMin()}, b{r.xMin(), r.yMax()}, c{r.xMax(), r.yMax()}, d{r.xMax(), r.yMin()};
  for (const Vector2& p : {a, b, c, a, c, d}) out.push_back({p, UvAt(full, uv, p)});
}

// A rectangle with rounded corners: a fan from the centre round the outline, each corner a
// quarter circle of `segments` steps.
void RoundedRect(std::vector<Vertex>& out, const Rect& r, float radius, const Rect& uv) {
  constexpr int kSegments = 6;
  // A radius over half the shorter side would make the corner circles cross, so a 100 by 40
  // rectangle is held to 20.
  radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
  std::vector<Vector2> outline;
  const Vector2 centres[4] = {{r.xMax() - radius, r.yMax() - radius},
                              {r.xMin() + radius, r.yMax() - radius},
                              {r.xMin() + radius, r.yMin() + radius},
                              {r.xMax() - radius, r.yMin() + radius}};
  // Corners go anticlockwise from the top right, so each arc starts at the angle where the last
  // one ended. Both ends of an arc are kept, 4 * 7 = 28 points, and joining one arc's end to the
  // next one's start draws the straight side.
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= kSegments; ++i) {
      float deg = 90.0f * static_cast<float>(corner) + 90.0f * static_cast<float>(i) / kSegments;
      outline.push_back({centres[corner].x + radius * std::cos(deg * kDeg2Rad),
                         centres[corner].y + radius * std::sin(deg * kDeg2Rad)});
    }
  Vector2 mid{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vector2& a = outline[i];
    const Vector2& b = outline[(i + 1) % outline.size()];
    for (const Vector2& p : {mid, a, b}) out.push_back({p, UvAt(r, uv, p)});
  }
}

// Where a ray from `from` (inside or on the rectangle) at angle `deg` leaves the rectangle.
Vector2 Exit(const Rect& r, const Vector2& from, float deg) {
  float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
  // The nearest side ahead on either axis is where the ray leaves. Components within 1e-6 of zero
  // are skipped: from the bottom-left corner at 90 degrees, a cosine rounded just below zero would
  // give distance 0 to the left side and drop the point back onto the corner.
  float t = 1e30f;
  if (c > 1e-6f) t = std::min(t, (r.xMax() - from.x) / c);
  if (c < -1e-6f) t = std::min(t, (r.xMin() - from.x) / c);
  if (s > 1e-6f) t = std::min(t, (r.yMax() - from.y) / s);
  if (s < -1e-6f) t = std::min(t, (r.yMin() - from.y) / s);
  if (t > 1e29f) t = 0;
  return {from.x + c * t, from.y + s * t};
}

float Wrap360(float a) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

// The part of the rectangle swept by a ray turning about `centre` from `startDeg` through
// `sweepDeg` (negative: clockwise), as a fan of triangles.
void Fan(std::vector<Vertex>& out, const Rect& r, const Rect& uv, const Vector2& centre, float startDeg, float sweepDeg) {
  float span = std::fabs(sweepDeg);
  if (span <= 0) return;
  float dir = sweepDeg < 0 ? -1.0f : 1.0f;
  // Rim points carry their angle from the start, measured along the sweep, so one sort serves both
  // directions. For a square swept clockwise by 90 from 270, the bottom-left corner lies at -135:
  // 270 + 135 = 405 wraps to 45, which falls inside the sweep and gives two triangles.
  std::vector<std::pair<float, Vector2>> rim;
  rim.push_back({0.0f, Exit(r, centre, startDeg)});
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (const Vector2& k : corners) {
    Vector2 d = k - centre;
    // A centre lying on this corner, as in the Radial90 fills, has no direction to it.
    if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) * kRad2Deg;
    float rel = Wrap360(dir > 0 ? a - startDeg : startDeg - a);
    // Corners on the first or last ray are left out, as the Exit points already stand there.
    if (rel > 1e-4f && rel < span - 1e-4f) rim.push_back({rel, k});
  }
  rim.push_back({span, Exit(r, centre, startDeg + sweepDeg)});
  std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    for (const Vector2& p : {centre, rim[i].second, rim[i + 1].second}) out.push_back({p, UvAt(r, uv, p)});
  }
}

}  // namespace

const ClassInfo& Graphic::StaticClass() {
  static const ClassInfo info = std::move(
      ClassInfo::Of<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget));
  return info;
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

const ClassInfo& Image::StaticClass() {
  static const ClassInfo info = std::move(
      ClassInfo::Of<Image>("Image", &Graphic::StaticClass())
          .Op("SetFillAmount", &Image::SetFillAmount)
          .Field("type", &Image::type)
          .Field("fillMethod", &Image::fillMethod)
          .Field("fillOrigin", &Image::fillOrigin)
          .Field("fillClockwise", &Image::fillClockwise)
          .Field("preserveAspect", &Image::preserveAspect)
          .Property(
              "fillAmount", [](const Image& i) { return FormatFloat(i.fillAmount()); },
              [](Image& i, const std::string& s) {
                auto v = ParseFloat(s);
                // The setter clamps values read from text too; text that does not parse leaves the
                // fill as it was.
                if (v) i.SetFillAmount(*v);
                return v.has_value();
              })
          .Property("sprite", [](const Image& i) { return i.sprite ? i.sprite->name : std::string("null"); }));
  return info;
}

// NaN becomes 0 because both fill tests in BuildGeometry are false for it, and it would end up in
// vertex positions.
void Image::SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }

std::vector<Image::Vertex> Image::BuildGeometry() const {
  std::vector<Vertex> out;
  const RectTransform* rt = rectTransform();
  if (!rt) return out;
  Rect r = rt->rect();
  Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
  if (preserveAspect && sprite && sprite->rect().height > 0 && r.height > 0) {
    float want = sprite->rect().width / sprite->rect().height;
    float have = r.width / r.height;
    // Trims the side that is too long and centres the rest: a square sprite in a 200 by 100
    // rectangle draws 100 by 100, moved in by 50.
    if (have > want) {
      float w = r.height * want;
      r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    } else {
      float h = r.width / want;
      r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
  }
  // A complete fill is drawn like a simple image. Rounding applies only here, so a partial fill
  // has square corners.
  if (type != ImageType::Filled || fillAmount_ >= 1.0f) {
    if (cornerRadius > 0 && r.width > 0 && r.height > 0) RoundedRect(out, r, cornerRadius, uv);
    else Quad(out, r, r, uv);
    return out;
  }
  float f = fillAmount_;
  if (f <= 0) return out;
  float cw = fillClockwise ? -1.0f : 1.0f;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float w = r.width * f;
      Quad(out, fillOrigin == 1 ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height}, r, uv);
      break;
    }
    case FillMethod::Vertical: {
      float h = r.height * f;
      Quad(out, fillOrigin == 1 ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h}, r, uv);
      break;
    }
    case FillMethod::Radial360: {
      static const float starts[4] = {270, 0, 90, 180};  // bottom, right, top, left
      // The mask keeps the index within the four entries: 5 reads entry 1.
      Fan(out, r, uv, r.center(), starts[fillOrigin & 3], cw * 360.0f * f);
      break;
    }
    case FillMethod::Radial180: {
      // Centre on the origin edge; clockwise starts from the edge's first end.
      const Vector2 centres[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
      // The tables hold opposite ends of the same half turn: on the bottom edge, clockwise runs
      // from 180 down to 0, anticlockwise from 0 up to 180.
      static const float cwStart[4] = {180, 90, 0, 270};
      static const float ccwStart[4] = {0, 270, 180, 90};
      int o = fillOrigin & 3;
      Fan(out, r, uv, centres[o], fillClockwise ? cwStart[o] : ccwStart[o], cw * 180.0f * f);
      break;
    }
    case FillMethod::Radial90: {
      const Vector2 centres[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
      // Each pair of starts bounds the quarter turn that faces into the rectangle. At the top left
      // that is 270 to 360, so clockwise starts at 0, the same direction as 360.
      static const float cwStart[4] = {90, 0, 270, 180};
      static const float ccwStart[4] = {0, 270, 180, 90};
      int o = fillOrigin & 3;
      Fan(out, r, uv, centres[o], fillClockwise ? cwStart[o] : ccwStart[o], cw * 90.0f * f);
      break;
    }
  }
  return out;
}

const ClassInfo& RawImage::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<RawImage>("RawImage", &Graphic::StaticClass())
                                              .Property("texture", [](const RawImage& i) {
                                                return i.texture ? i.texture->name : std::string("null");
                                              }));
  return info;
}

const ClassInfo& Text::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<Text>("Text", &Graphic::StaticClass())
                                              .Field("text", &Text::text)
                                              .Field("font", &Text::font)
                                              .Field("fontSize", &Text::fontSize)
                                              .Field("fontStyle", &Text::fontStyle)
                                              .Field("alignment", &Text::alignment)
                                              .Field("lineSpacing", &Text::lineSpacing)
                                              .Field("shadowColor", &Text::shadowColor));
  return info;
}

}  // namespace engine
