// Materials: a shader with values for its named properties; property blocks override some of
// them for one renderer without making another material, so such renderers still batch together
// when their overrides are equal.
#pragma once

#include "engine/math/colour.h"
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
    void SetColour(int id, Colour value);
    void SetTexture(int id, std::shared_ptr<Texture> value);
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToId(name), value); }
    void SetColour(std::string_view name, Colour value) { SetColour(Shader::PropertyToId(name), value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
        SetTexture(Shader::PropertyToId(name), std::move(value));
    }

    // A value by property id; none when unset.
    std::optional<float> GetFloat(int id) const;
    std::optional<Colour> GetColour(int id) const;
    // nullptr when unset.
    const std::shared_ptr<Texture>* GetTexture(int id) const;
    std::optional<float> GetFloat(std::string_view name) const {
        return GetFloat(Shader::PropertyToId(name));
    }
    std::optional<Colour> GetColour(std::string_view name) const {
        return GetColour(Shader::PropertyToId(name));
    }

    // Whether no value is set, and forgetting every value.
    bool Empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }
    friend bool operator==(const PropertySet&, const PropertySet&);

  private:
    struct Entry {
        int Id;
        PropertyType Type;
        Colour Value;  // a float is kept in Value.r
        std::shared_ptr<Engine::Texture> Image;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    Entry& Slot(int id, PropertyType type);
    const Entry* Find(int id, PropertyType type) const;
    std::vector<Entry> _entries;  // sorted by id, so equal sets compare equal
};

// Per-renderer overrides; renderers copy a block when it is set on them.
class MaterialPropertyBlock : public PropertySet {};

// A shader with property values: what a renderer draws with.
class Material {
  public:
    // Throws std::invalid_argument without a shader.
    explicit Material(std::shared_ptr<Engine::Shader> shader, std::string name = "");

    // The shader and the values set on it.
    const std::shared_ptr<Engine::Shader>& Shader() const { return _shader; }
    PropertySet& Properties() { return _properties; }
    const PropertySet& Properties() const { return _properties; }

    // Sets the material's own values.
    void SetFloat(std::string_view name, float value) { _properties.SetFloat(name, value); }
    void SetFloat(int id, float value) { _properties.SetFloat(id, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
        _properties.SetTexture(name, std::move(value));
    }
    // The material's own value, else the shader's default; 0 when neither has it.
    float GetFloat(std::string_view name) const;
    // "_Color": the tint every drawing with this material is multiplied by (white at first).
    Engine::Colour Colour() const;
    void SetColour(Engine::Colour colour) { _properties.SetColour(ShaderIds::Colour(), colour); }
    // "_MainTex": what meshes drawn with this material sample (sprites bring their own).
    std::shared_ptr<Texture> MainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture) {
        _properties.SetTexture(ShaderIds::MainTex(), std::move(texture));
    }

    // The shader's name for the property, and its kind.
    std::string Name;

  private:
    std::shared_ptr<Engine::Shader> _shader;
    PropertySet _properties;
};

}  // namespace Ombrel::Engine
