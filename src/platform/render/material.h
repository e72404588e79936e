#pragma once
// Surface settings of a renderer: colour, main texture with its offset and scale, a shader name
// and named extra properties. Materials are shared between renderers (and sky settings); a
// renderer's own copy comes from Renderer::material().
#include <map>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string shaderName = "Standard") : shader(std::move(shaderName)) {}
  static std::shared_ptr<Material> Create(std::string shaderName = "Standard", const Color& c = Color::white());

  std::string name;
  std::string shader;
  Color color = Color::white();
  std::shared_ptr<Texture2D> mainTexture;
  Vector2 mainTextureOffset{0, 0};
  Vector2 mainTextureScale{1, 1};
  int renderQueue = 2000;  // above 2500 draws after opaque geometry, back to front

  // Named properties as shaders name them; "_Color", "_MainTex" reach the fields above.
  void SetColor(const std::string& property, const Color& c);
  Color GetColor(const std::string& property) const;
  void SetFloat(const std::string& property, float v);
  float GetFloat(const std::string& property) const;  // 0 when absent
  void SetTexture(const std::string& property, std::shared_ptr<Texture2D> t);
  std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
  void SetTextureOffset(const std::string& property, const Vector2& offset);
  Vector2 GetTextureOffset(const std::string& property) const;
  bool HasProperty(const std::string& property) const;
  const std::map<std::string, float>& floats() const { return floats_; }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, std::shared_ptr<Texture2D>> textures_;
  std::map<std::string, Vector2> offsets_;
};

}  // namespace engine
