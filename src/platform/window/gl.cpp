/*
 * Drains and logs GL errors, describes the running context for log lines and sets sampling on the
 * bound 2D texture, acting each time on whichever context is current.
 */
#include "platform/window/gl.h"

#include <set>
#include <string>

#include "platform/core/log.h"

namespace engine::gl {

namespace {
const char* ErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}
}  // namespace

bool CheckErrors(const char* where) {
  static std::set<std::string> reported;
  bool clean = true;
  // GL may hold several error flags, so they are read until none is left. The cap ends the loop
  // when glGetError keeps reporting an error, as it can without a current context.
  for (int i = 0; i < 16; ++i) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    clean = false;
    // The key joins place and error name, so a second kind of error at the same place still gets
    // its own line.
    if (reported.insert(std::string(where) + ErrorName(e)).second)
      Debug::LogError(std::string("GL error ") + ErrorName(e) + " in " + where);
  }
  return clean;
}

std::string DescribeContext() {
  auto str = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return "OpenGL " + str(GL_VERSION) + " on " + str(GL_RENDERER);
}

void SetSampling(GLint filter, GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace engine::gl
