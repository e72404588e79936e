#pragma once
// Cameras: projection settings, the viewport rectangle (a mini-map in a corner), draw order by
// depth, and conversions between world, viewport and screen points.
//
// Screen points are pixels from the bottom-left corner of the screen (ScreenSize); a point's z
// is its distance in front of the camera along the camera's forward axis. Viewport points are
// 0..1 across the camera's own rectangle.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/ray.h"
#include "platform/render/matrix4x4.h"
#include "platform/render/rect.h"

namespace engine {

enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
inline DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
  return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}
inline DepthTextureMode& operator|=(DepthTextureMode& a, DepthTextureMode b) { return a = a | b; }
inline bool HasFlag(DepthTextureMode set, DepthTextureMode flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;       // vertical, degrees
  // When the viewport is narrower than this width / height (a phone held upright), the
  // vertical field (or an orthographic view's height) widens so the view stays as wide as at
  // this aspect and a subject framed for landscape stays whole. 0: it holds at every aspect.
  float fitAspect = 0.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;   // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};           // viewport, normalised
  float depth = 0.0f;              // higher draws later (on top)
  DepthTextureMode depthTextureMode = DepthTextureMode::None;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  int cullingMask = -1;            // layers drawn: bit n for layer n

  // The first enabled camera on an active object tagged "MainCamera"; null if none.
  static Camera* main();
  // Enabled cameras on active objects, in draw order (depth, then the order they were enabled).
  static std::vector<Camera*> allCameras();

  Rect pixelRect() const;          // the viewport in screen pixels
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;            // width / height of the viewport (1 when degenerate)
  float verticalFieldOfView() const;  // fieldOfView, widened by fitAspect where it applies
  float verticalOrthographicSize() const;  // orthographicSize, the same

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the screen point, away from the camera.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // For the drawer (see matrix4x4.h for the conventions).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera-local point (x right, y up, z forward) for a viewport point at distance z.
  Vector3 ViewportToLocal(const Vector3& viewport) const;
};

// The camera's depth-of-field effect: the drawer blurs what lies away from the focus distance.
class DepthOfField : public Component {
  ENGINE_COMPONENT(DepthOfField)
 public:
  float focusDistance = 10.0f;  // world units in front of the camera
  float aperture = 5.6f;        // f-number: smaller blurs more
  float focalLength = 50.0f;    // millimetres
};

}  // namespace engine
