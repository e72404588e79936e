/*
 * Keeps one framebuffer with colour and depth-stencil storage, and reuses it while the size and
 * sample count asked for match what it holds. Ensure has to succeed before Bind is of use; BlitTo
 * and Read do nothing useful until then. Both get their pixels through ResolvedSource, which hands
 * back the framebuffer itself or, when multisampled, a single-sample copy made on first need. The
 * GL context must be current whenever there are objects to make, use or delete.
 */
#include "platform/window/render_target.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace engine {

RenderTarget::~RenderTarget() { Release(); }

// Zeroing the names makes a second call harmless, and dropping the resolve pair here makes
// ResolvedSource build it again at the new size.
void RenderTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (resolveTexture_) glDeleteTextures(1, &resolveTexture_);
  fbo_ = colorTexture_ = colorBuffer_ = depthBuffer_ = resolveFbo_ = resolveTexture_ = 0;
  width_ = height_ = samples_ = 0;
}

bool RenderTarget::Ensure(int width, int height, int samples) {
  width = std::max(1, width);
  height = std::max(1, height);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamped before the comparison below: with a driver limit of 8, a request for 16 becomes 8 and
  // matches a target already made with 8.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  if (fbo_ && width == width_ && height == height_ && samples == samples_) return true;
  Release();
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (samples > 0) {
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  } else {
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  }
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  // Depth needs the same sample count as colour, or the framebuffer is incomplete.
  if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  // Asked while the new framebuffer is still bound, since the status is that of the binding.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    // Recurses at most once, because the retry has samples at 0 and a failure there falls through
    // to the error.
    if (samples > 0) return Ensure(width, height, 0);
    Debug::LogError("Drawing: a " + std::to_string(width) + "x" + std::to_string(height) +
                    " framebuffer could not be made");
    return false;
  }
  // Recorded only on success; after a failure Release has left them at 0.
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

GLuint RenderTarget::ResolvedSource() const {
  if (samples_ == 0) return fbo_;
  // Multisampled buffers resolve only at their own size; scaling happens in a second copy.
  if (!resolveFbo_) {
    glGenFramebuffers(1, &resolveFbo_);
    glGenTextures(1, &resolveTexture_);
    glBindTexture(GL_TEXTURE_2D, resolveTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture_, 0);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // Repeated on every call, as the target may have been drawn into since the last resolve. Source
  // and destination rectangles are equal, which a multisampled source requires here.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  return resolveFbo_;
}

void RenderTarget::BlitTo(GLuint destination, int x, int y, int width, int height) const {
  if (!fbo_) return;
  GLuint source = ResolvedSource();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
  // At equal size nearest filtering copies pixels exactly; linear is needed only for scaling.
  bool same = width == width_ && height == height_;
  glBlitFramebuffer(0, 0, width_, height_, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  // Leaves the destination bound for drawing and reading, but the viewport is not changed.
  glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

RgbaImage RenderTarget::Read() const {
  RgbaImage image;
  if (!fbo_) return image;
  image.width = width_;
  image.height = height_;
  image.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, ResolvedSource());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL gives the bottom row first; pictures keep the top row first.
  size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inwards: with height 5, rows 0 and 4, then 1 and 3, and the middle
  // row stays.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = image.pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = image.pixels.data() + static_cast<size_t>(height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The window's framebuffer is bound afterwards, so drawing on into this target takes another
  // Bind.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return image;
}

}  // namespace engine
