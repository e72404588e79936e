#pragma once
// An offscreen framebuffer: colour and depth of a given size, optionally multisampled, that
// can be resolved into another target or the window and read back as RGBA pixels.
#include <cstdint>
#include <vector>

#include "platform/window/gl.h"
#include "platform/window/png_writer.h"

namespace engine {

class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // (Re)makes the buffers when the size or sample count changed; false when the driver
  // refuses the combination (then samples are dropped and it tries once more).
  bool Ensure(int width, int height, int samples = 0);
  void Bind() const;
  GLuint framebuffer() const { return fbo_; }
  GLuint colorTexture() const { return colorTexture_; }  // 0 when multisampled
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

  // Copies the colour into `destination` (0: the window) at its rectangle, scaling with
  // linear filtering (multisampled targets resolve at their own size first).
  void BlitTo(GLuint destination, int x, int y, int width, int height) const;
  // The colour buffer, row 0 at the top (as pictures are stored).
  RgbaImage Read() const;

 private:
  void Release();
  GLuint ResolvedSource() const;
  GLuint fbo_ = 0, colorTexture_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  mutable GLuint resolveFbo_ = 0, resolveTexture_ = 0;
};

}  // namespace engine
