/*
 * Turns a camera's settings and its object's transform into point conversions, picking rays and
 * the view and projection matrices. Nearly all of it starts from pixelRect, which gives aspect,
 * which in turn decides the widened field of view or orthographic size. The conversions and
 * projectionMatrix share those helpers, so a converted point lands where the matrices would draw
 * it. OnEnable and OnDisable enter and remove the camera in the world's RenderSystem, whose list
 * the static lookups read. These methods cache nothing, so a changed field or screen size counts
 * from the next call.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace engine {

namespace {
// Keeps the perspective divisor at least 1e-7 from zero without changing its sign, so a point
// level with the camera gives huge coordinates instead of a division by zero. Exactly 0 is treated
// as just in front.
float SafeDepth(float z) {
  if (std::fabs(z) >= 1e-7f) return z;
  return z < 0 ? -1e-7f : 1e-7f;
}
}  // namespace

const ClassInfo& Camera::StaticClass() {
  static const ClassInfo info =
      ClassInfo::Of<Camera>("Camera")
          .Field("fieldOfView", &Camera::fieldOfView)
          .Field("fitAspect", &Camera::fitAspect)
          .Field("orthographic", &Camera::orthographic)
          .Field("orthographicSize", &Camera::orthographicSize)
          .Field("nearClipPlane", &Camera::nearClipPlane)
          .Field("farClipPlane", &Camera::farClipPlane)
          .Field("depth", &Camera::depth)
          .Field("depthTextureMode", &Camera::depthTextureMode)
          .Field("clearFlags", &Camera::clearFlags)
          .Field("backgroundColor", &Camera::backgroundColor)
          .Field("cullingMask", &Camera::cullingMask)
          .Property(
              "rect", [](const Camera& c) { return c.rect.ToString(); },
              [](Camera& c, const std::string& s) {
                auto r = ParseRect(s);
                // Text that does not parse leaves the old rectangle in place, and the setter
                // returns false.
                if (r) c.rect = *r;
                return r.has_value();
              });
  return info;
}

Camera* Camera::main() {
  auto* rs = World::current().FindService<RenderSystem>();
  if (!rs) return nullptr;
  for (Camera* c : rs->cameras())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  auto* rs = World::current().FindService<RenderSystem>();
  return rs ? rs->CamerasInDrawOrder() : std::vector<Camera*>{};
}

void Camera::OnEnable() { RenderSystem::Instance().Add(this); }

void Camera::OnDisable() {
  // The lookup may find no RenderSystem, and then there is no list to leave.
  if (auto* rs = World::current().FindService<RenderSystem>()) rs->Remove(this);
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(ScreenSize::width()), h = static_cast<float>(ScreenSize::height());
  // Both edges are clamped, not the size, so a rectangle hanging off the screen is cut: x 0.75
  // with width 0.5 on a 1000 pixel screen gives 750 to 1000, 250 wide. The max below turns a
  // negative width or height into an empty rectangle.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return (r.width > 0 && r.height > 0) ? r.width / r.height : 1.0f;
}

float Camera::verticalFieldOfView() const {
  float a = aspect();
  if (fitAspect <= 0 || a >= fitAspect) return fieldOfView;
  // The tangent times the aspect is the half width seen at distance 1, so scaling the tangent
  // keeps that width. With a field of 60, fitAspect 2 and aspect 1, 0.577 becomes 1.155 and the
  // field about 98 degrees. The cap of 170 stops very narrow viewports short of 180, where the
  // tangent has no finite value.
  float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f) * fitAspect / a;
  return std::min(170.0f, 2.0f * std::atan(tanHalf) / kDeg2Rad);
}

float Camera::verticalOrthographicSize() const {
  float a = aspect();
  if (fitAspect <= 0 || a >= fitAspect) return orthographicSize;
  return orthographicSize * fitAspect / a;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform& t = transform();
  // Undoes position and rotation only; the transform's scale plays no part, as in
  // worldToCameraMatrix.
  Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
  float a = aspect();
  if (orthographic) {
    float s = verticalOrthographicSize();
    if (s == 0) s = 1e-7f;
    return {local.x / (s * a) * 0.5f + 0.5f, local.y / s * 0.5f + 0.5f, local.z};
  }
  float tanHalf = std::tan(verticalFieldOfView() * kDeg2Rad * 0.5f);
  float z = SafeDepth(local.z);
  // The returned z is the true depth, not the adjusted divisor. Behind the camera it is negative
  // and x and y come out mirrored, so callers must test z before using them. With a 90 degree
  // field and aspect 1, local (1, 0, 2) gives x = 0.75.
  return {local.x / (z * tanHalf * a) * 0.5f + 0.5f, local.y / (z * tanHalf) * 0.5f + 0.5f, local.z};
}

// Inverse of the projection in WorldToViewportPoint: x = 0.75 at distance 2 with a 90 degree field
// and aspect 1 gives local x = 1. In perspective, z = 0 gives the camera's own position whatever x
// and y are.
Vector3 Camera::ViewportToLocal(const Vector3& v) const {
  float a = aspect();
  float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  if (orthographic) {
    float s = verticalOrthographicSize();
    return {nx * s * a, ny * s, v.z};
  }
  float tanHalf = std::tan(verticalFieldOfView() * kDeg2Rad * 0.5f);
  return {nx * tanHalf * a * v.z, ny * tanHalf * v.z, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Transform& t = transform();
  return t.position() + t.rotation() * ViewportToLocal(viewport);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Rect r = pixelRect();
  float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
  return {(s.x - r.x) / w, (s.y - r.y) / h, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Transform& t = transform();
  Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return Ray(onNear, t.forward());
  Vector3 dir = onNear - t.position();
  // With a near plane at or almost at 0 the start point coincides with the camera and leaves no
  // usable direction, so the forward axis stands in.
  if (dir.sqrMagnitude() < 1e-14f) dir = t.forward();
  return Ray(onNear, dir);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The rightmost factor applies first: the inverse brings the point into the camera's axes, then
  // z is negated. A point 5 units ahead ends at z = -5.
  return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic) {
    float s = verticalOrthographicSize();
    return Matrix4x4::Ortho(-s * a, s * a, -s, s, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(verticalFieldOfView(), a, nearClipPlane, farClipPlane);
}

const ClassInfo& DepthOfField::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<DepthOfField>("DepthOfField")
                                    .Field("focusDistance", &DepthOfField::focusDistance)
                                    .Field("aperture", &DepthOfField::aperture)
                                    .Field("focalLength", &DepthOfField::focalLength));
  return info;
}

}  // namespace engine
