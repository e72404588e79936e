/*
 * Stores a material's named properties in one map per kind, while the two names "_Color" and
 * "_MainTex" are routed to the public fields. Setters and getters apply the same routing, so a
 * value set by name and one set on the field cannot differ.
 */
#include "platform/render/material.h"

namespace engine {

namespace {
bool IsColor(const std::string& p) { return p == "_Color"; }
bool IsMainTex(const std::string& p) { return p == "_MainTex"; }
}  // namespace

std::shared_ptr<Material> Material::Create(std::string shaderName, const Color& c) {
  auto m = std::make_shared<Material>(std::move(shaderName));
  m->color = c;
  return m;
}

void Material::SetColor(const std::string& p, const Color& c) {
  if (IsColor(p)) color = c;
  else colors_[p] = c;
}

Color Material::GetColor(const std::string& p) const {
  if (IsColor(p)) return color;
  auto it = colors_.find(p);
  // An absent colour reads as clear and does not create an entry.
  return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetFloat(const std::string& p, float v) { floats_[p] = v; }

float Material::GetFloat(const std::string& p) const {
  auto it = floats_.find(p);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(const std::string& p, std::shared_ptr<Texture2D> t) {
  if (IsMainTex(p)) mainTexture = std::move(t);
  else textures_[p] = std::move(t);
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& p) const {
  if (IsMainTex(p)) return mainTexture;
  auto it = textures_.find(p);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTextureOffset(const std::string& p, const Vector2& offset) {
  if (IsMainTex(p)) mainTextureOffset = offset;
  else offsets_[p] = offset;
}

Vector2 Material::GetTextureOffset(const std::string& p) const {
  if (IsMainTex(p)) return mainTextureOffset;
  auto it = offsets_.find(p);
  return it == offsets_.end() ? Vector2{} : it->second;
}

// The two built-in names are present in every material. A property set to a null texture still
// counts, but one that has only a texture offset does not.
bool Material::HasProperty(const std::string& p) const {
  return IsColor(p) || IsMainTex(p) || floats_.count(p) || colors_.count(p) || textures_.count(p);
}

}  // namespace engine
