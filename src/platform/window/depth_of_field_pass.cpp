/*
 * Blurs the finished view in one full-screen draw. Apply asks Wanted for the lens, copies the
 * scene's colour and depth into textures it can sample, and runs the gather shader into its own
 * target, leaving the scene itself unchanged. Init has to succeed first; until then, or when there
 * is no lens or a buffer can't be made, Apply hands the scene straight back. The copies are kept
 * between frames and rebuilt when the picture size changes.
 */
#include "platform/window/depth_of_field_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/window/shader_sources.h"

namespace engine {

namespace {

// A gather over a golden-angle spiral as wide as the widest blur. A neighbour counts as far as
// its own blur reaches this pixel, so a soft foreground spreads over what lies behind it; one
// lying further away than this pixel reaches no further than this pixel's own blur, so a
// sharp subject neither smears into the soft background nor takes it in.
const char* const kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform vec2 uTexel;
uniform float uNear, uFar, uFocus, uScale, uMaxRadius;
out vec4 fragColor;
const int kTaps = 48;
float Distance(vec2 uv) {
  float z = texture(uDepth, uv).r * 2.0 - 1.0;
  return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
}
float Radius(float d) { return min(uMaxRadius, uScale * abs(d - uFocus) / max(d, 1e-3)); }
void main() {
  vec3 sum = texture(uColor, vUv).rgb;
  float weight = 1.0;
  float here = Distance(vUv);
  float own = Radius(here);
  for (int i = 0; i < kTaps; ++i) {
    float r = sqrt((float(i) + 0.5) / float(kTaps)) * uMaxRadius;
    float a = float(i) * 2.39996323;
    vec2 uv = vUv + vec2(cos(a), sin(a)) * r * uTexel;
    float there = Distance(uv);
    float reach = Radius(there);
    if (there > here) reach = min(reach, own);
    float w = clamp(reach - r + 1.0, 0.0, 1.0);
    sum += texture(uColor, uv).rgb * w;
    weight += w;
  }
  fragColor = vec4(sum / weight, 1.0);
}
)";

}  // namespace

// Deletes GL objects, so the GL context must still be current here.
DepthOfFieldPass::~DepthOfFieldPass() {
  ReleaseCopy();
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

std::optional<DepthOfFieldLens> DepthOfFieldPass::Wanted() {
  const Camera* camera = Camera::main();
  // An orthographic camera is turned away because the shader's Distance undoes a perspective
  // depth, which would give wrong distances for it.
  if (!camera || camera->orthographic || !camera->isActiveAndEnabled()) return std::nullopt;
  const auto* effect = camera->gameObject().GetComponent<DepthOfField>();
  if (!effect || !effect->isActiveAndEnabled()) return std::nullopt;
  DepthOfFieldLens lens;
  lens.focusDistance = effect->focusDistance;
  lens.aperture = effect->aperture;
  lens.focalLength = effect->focalLength;
  lens.nearClip = camera->nearClipPlane;
  lens.farClip = camera->farClipPlane;
  lens.verticalFieldOfView = camera->verticalFieldOfView();
  return lens;
}

namespace {
// Pixels of blur per unit of |d - S| / d, for a picture `height` pixels high.
float BlurScale(const DepthOfFieldLens& lens, int height) {
  // With the default lens at 720 pixels high, f is 0.05 m and s is 10 m, so the scale is 0.05 / (2
  // * 5.6 * 9.95 * 0.577) * 720, about 0.56 pixels.
  const float f = std::max(lens.focalLength, 1.0f) / 1000.0f;  // metres
  const float n = std::max(lens.aperture, 0.5f);
  // Keeps s - f above zero: a focus at or inside the focal length would otherwise divide by zero
  // or turn the blur negative.
  const float s = std::max(lens.focusDistance, f * 1.01f);
  const float halfView = std::tan(std::clamp(lens.verticalFieldOfView, 1.0f, 170.0f) * 3.14159265f / 360.0f);
  return f / (2.0f * n * (s - f) * halfView) * static_cast<float>(height);
}
}  // namespace

// The same sum as the shader's Radius, so change both together. With the default lens at 720
// pixels, a point 1 m away gets 0.56 * 9 / 1, about 5 pixels, while very distant points approach
// 0.56. The cap grows with the picture: 14 pixels at 720, 28 at 1440.
float DepthOfFieldPass::BlurRadius(const DepthOfFieldLens& lens, float distance, int height) {
  const float s = std::max(lens.focusDistance, 0.01f);
  const float radius = BlurScale(lens, height) * std::fabs(distance - s) / std::max(distance, 1e-3f);
  return std::min(radius, kMaxRadius * static_cast<float>(height) / 720.0f);
}

bool DepthOfFieldPass::Init(std::string& error) {
  if (!program_.Build("depth of field", shaders::kFullScreenVertex, kFragment, error)) return false;
  // A core profile refuses to draw without a bound vertex array, even though no attributes are set
  // up here.
  glGenVertexArrays(1, &vao_);
  ready_ = true;
  return true;
}

void DepthOfFieldPass::ReleaseCopy() {
  if (copyFbo_) glDeleteFramebuffers(1, &copyFbo_);
  if (copyColor_) glDeleteTextures(1, &copyColor_);
  if (copyDepth_) glDeleteTextures(1, &copyDepth_);
  // Zeroed names make a second release harmless and make EnsureCopy build afresh.
  copyFbo_ = copyColor_ = copyDepth_ = 0;
  copyWidth_ = copyHeight_ = 0;
}

bool DepthOfFieldPass::EnsureCopy(int width, int height) {
  if (copyFbo_ && width == copyWidth_ && height == copyHeight_) return true;
  ReleaseCopy();
  auto texture = [](GLuint& id, GLint format, GLenum layout, GLenum type, int w, int h) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, type, nullptr);
    gl::SetSampling(GL_NEAREST, GL_CLAMP_TO_EDGE);
  };
  texture(copyColor_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
  // The scene's depth is depth-and-stencil; a copy must keep the same format.
  texture(copyDepth_, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, width, height);
  glGenFramebuffers(1, &copyFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, copyFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copyColor_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, copyDepth_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Nothing half-built is kept, so the next Apply tries again from the start.
  if (!complete) {
    ReleaseCopy();
    return false;
  }
  copyWidth_ = width;
  copyHeight_ = height;
  return true;
}

const RenderTarget& DepthOfFieldPass::Apply(const RenderTarget& scene) {
  if (!ready_) return scene;
  const std::optional<DepthOfFieldLens> lens = Wanted();
  if (!lens) return scene;
  const int w = scene.width(), h = scene.height();
  if (!EnsureCopy(w, h) || !blurred_.Ensure(w, h, 0) || !blurred_.colorTexture()) return scene;

  // Colour and depth into textures (a multisampled scene resolves on the way).
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbo_);
  // The scissor test also clips blits, and would leave part of the copy stale.
  glDisable(GL_SCISSOR_TEST);
  // Depth and stencil can only be blitted with GL_NEAREST, and resolving a multisampled source
  // needs both rectangles to be the same size.
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);

  glBindFramebuffer(GL_FRAMEBUFFER, blurred_.framebuffer());
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  program_.Use();
  program_.Set("uColor", 0);
  program_.Set("uDepth", 1);
  program_.Set("uTexel", 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
  program_.Set("uNear", lens->nearClip);
  program_.Set("uFar", lens->farClip);
  // The same floor as in BlurRadius, to keep the two in step.
  program_.Set("uFocus", std::max(lens->focusDistance, 0.01f));
  program_.Set("uScale", BlurScale(*lens, h));
  program_.Set("uMaxRadius", kMaxRadius * static_cast<float>(h) / 720.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, copyDepth_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, copyColor_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth clears obey this mask too, so it must be on again for later drawing. The depth test,
  // blending and scissor test stay off after this pass.
  glDepthMask(GL_TRUE);
  glBindTexture(GL_TEXTURE_2D, 0);
  // This target belongs to the pass, and the next blurred Apply draws over it.
  return blurred_;
}

}  // namespace engine
