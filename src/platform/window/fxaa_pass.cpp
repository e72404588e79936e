#include "platform/window/fxaa_pass.h"

#include "platform/window/shader_sources.h"

namespace engine {

namespace {

// The luma-edge search of the usual console-quality FXAA, trimmed to a short walk: edges are
// found from the contrast of the four diagonal neighbours, then blended along their
// direction by two filtered reads. The neighbours' luma is read unfiltered (texelFetch): on a
// software renderer a filtered read costs about four, and every read of the shader is paid
// for every pixel, edge or not (it runs both sides of a branch).
const char* const kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
ivec2 size;
float LumaAt(ivec2 p) { return Luma(texelFetch(uSource, clamp(p, ivec2(0), size - 1), 0).rgb); }
void main() {
  vec3 m = texture(uSource, vUv).rgb;
  float lm = Luma(m);
  size = textureSize(uSource, 0);
  ivec2 at = ivec2(vUv * vec2(size));
  float lnw = LumaAt(at + ivec2(-1, -1));
  float lne = LumaAt(at + ivec2(1, -1));
  float lsw = LumaAt(at + ivec2(-1, 1));
  float lse = LumaAt(at + ivec2(1, 1));
  float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
  float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
  if (hi - lo < max(0.0312, hi * 0.125)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
  float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  // The two taps a sixth of the way along either side. The usual wider pair beside them (kept
  // where it stays within the local range) cost a quarter of the pass on the software
  // renderer for a difference seen only side by side, magnified.
  fragColor = vec4(0.5 * (texture(uSource, vUv - dir * (1.0 / 6.0)).rgb + texture(uSource, vUv + dir * (1.0 / 6.0)).rgb),
                   1.0);
}
)";

const char* const kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uSource, vUv).rgb, 1.0); }
)";

}  // namespace

FxaaPass::~FxaaPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool FxaaPass::Init(std::string& error) {
  if (!program_.Build("fxaa", shaders::kFullScreenVertex, kFragment, error)) return false;
  if (!copy_.Build("scaled copy", shaders::kFullScreenVertex, kCopyFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  return true;
}

void FxaaPass::Apply(GLuint source, int sourceWidth, int sourceHeight, GLuint destination, int width, int height) {
  program_.Use();
  program_.Set("uTexel", 1.0f / static_cast<float>(sourceWidth), 1.0f / static_cast<float>(sourceHeight));
  Draw(program_, source, destination, width, height);
}

void FxaaPass::Copy(GLuint source, GLuint destination, int width, int height) {
  copy_.Use();
  Draw(copy_, source, destination, width, height);
}

void FxaaPass::Draw(ShaderProgram& program, GLuint source, GLuint destination, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, destination);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  program.Set("uSource", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
