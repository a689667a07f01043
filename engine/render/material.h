// Materials: a shader with values for its named properties; property blocks override some of
// them for one renderer without making another material, so such renderers still batch together
// when their overrides are equal.
#pragma once

#include "engine/math/color.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ombrel::Engine {

// Property values by id: floats, colours and textures.
class PropertySet {
 public:
  // Sets a value by property id or by name.
  void SetFloat(int id, float value);
  void SetColor(int id, Color value);
  void SetTexture(int id, std::shared_ptr<Texture> value);
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToId(name), value); }
  void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToId(name), value); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    SetTexture(Shader::PropertyToId(name), std::move(value));
  }

  // A value by property id; none when unset.
  std::optional<float> GetFloat(int id) const;
  std::optional<Color> GetColor(int id) const;
  // nullptr when unset.
  const std::shared_ptr<Texture>* GetTexture(int id) const;
  std::optional<float> GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToId(name)); }
  std::optional<Color> GetColor(std::string_view name) const { return GetColor(Shader::PropertyToId(name)); }

  // Whether no value is set, and forgetting every value.
  bool Empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }
  friend bool operator==(const PropertySet&, const PropertySet&);

 private:
  struct Entry {
    int Id;
    PropertyType Type;
    Color Value;  // a float is kept in Value.r
    std::shared_ptr<Engine::Texture> Image;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  Entry& Slot(int id, PropertyType type);
  const Entry* Find(int id, PropertyType type) const;
  std::vector<Entry> entries_;  // sorted by id, so equal sets compare equal
};

// Per-renderer overrides; renderers copy a block when it is set on them.
class MaterialPropertyBlock : public PropertySet {};

// A shader with property values: what a renderer draws with.
class Material {
 public:
  // Throws std::invalid_argument without a shader.
  explicit Material(std::shared_ptr<Engine::Shader> shader, std::string name = "");

  // The shader and the values set on it.
  const std::shared_ptr<Engine::Shader>& Shader() const { return shader_; }
  PropertySet& Properties() { return properties_; }
  const PropertySet& Properties() const { return properties_; }

  // Sets the material's own values.
  void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
  void SetFloat(int id, float value) { properties_.SetFloat(id, value); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    properties_.SetTexture(name, std::move(value));
  }
  // The material's own value, else the shader's default; 0 when neither has it.
  float GetFloat(std::string_view name) const;
  // "_Color": the tint every drawing with this material is multiplied by (white at first).
  Engine::Color Color() const;
  void SetColor(Engine::Color color) { properties_.SetColor(ShaderIds::Color(), color); }
  // "_MainTex": what meshes drawn with this material sample (sprites bring their own).
  std::shared_ptr<Texture> MainTexture() const;
  void SetMainTexture(std::shared_ptr<Texture> texture) { properties_.SetTexture(ShaderIds::MainTex(), std::move(texture)); }

  // The shader's name for the property, and its kind.
  std::string Name;

 private:
  std::shared_ptr<Engine::Shader> shader_;
  PropertySet properties_;
};

}  // namespace Ombrel::Engine
