/*
 * Compiles and links a vertex and a fragment shader into a program and sets its uniforms by name.
 * Build swaps the new program in only after it has linked, so a failed rebuild keeps the earlier
 * one. The setters look up locations through a cache, but glUniform calls write to whichever
 * program is in use, so this one must be in use before they are called.
 */
#include "platform/window/shader_program.h"

#include <vector>

#include "platform/core/math.h"
#include "platform/render/matrix4x4.h"

namespace engine {

namespace {
GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The length can be 0 when there is no log; one zeroed character still makes a valid empty
    // string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
  name_ = name;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) {
    error = name + ": " + error;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    // Not attached to a program yet, so the vertex shader has to be freed by hand.
    glDeleteShader(vs);
    error = name + ": " + error;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only marks attached shaders for deletion; they go when the program does, on the failure
  // path too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, log.data());
    error = name + ": link: " + log.data();
    glDeleteProgram(p);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = p;
  // Locations belong to one linked program, so those of the old one must not outlive it.
  locations_.clear();
  return true;
}

GLint ShaderProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // A name not found is cached as -1 too; GL silently ignores values set there, so setting a
  // uniform the shaders don't use does nothing.
  GLint loc = program_ ? glGetUniformLocation(program_, uniform) : -1;
  locations_.emplace(uniform, loc);
  return loc;
}

void ShaderProgram::Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
void ShaderProgram::Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
void ShaderProgram::Set(const char* uniform, float x, float y) { glUniform2f(Location(uniform), x, y); }
void ShaderProgram::Set(const char* uniform, const Vector3& v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
void ShaderProgram::Set(const char* uniform, const Color& c) { glUniform4f(Location(uniform), c.r, c.g, c.b, c.a); }
void ShaderProgram::Set(const char* uniform, const Matrix4x4& m) {
  // GL_FALSE means no transpose: GL reads the 16 floats column by column.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.data());
}
void ShaderProgram::SetMatrix3(const char* uniform, const float* columnMajor9) {
  glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, columnMajor9);
}

}  // namespace engine
