#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <string>
#include <unordered_map>

#include "platform/window/gl.h"

namespace engine {

struct Matrix4x4;
struct Color;
struct Vector3;

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // False, with the compiler's or linker's message in `error`, when the sources do not build.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string& error);
  bool valid() const { return program_ != 0; }
  GLuint id() const { return program_; }
  void Use() const { glUseProgram(program_); }

  // -1 when the program has no such uniform (the setters then do nothing).
  GLint Location(const char* uniform);
  void Set(const char* uniform, int v);
  void Set(const char* uniform, float v);
  void Set(const char* uniform, float x, float y);
  void Set(const char* uniform, const Vector3& v);
  void Set(const char* uniform, const Color& c);
  void Set(const char* uniform, const Matrix4x4& m);
  void SetMatrix3(const char* uniform, const float* columnMajor9);

 private:
  GLuint program_ = 0;
  std::string name_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
