// GPU programs made from our GLSL files, with the named properties materials set on them.
//
// A shader file holds both stages after "#stage vertex" and "#stage fragment" lines; one without a
// vertex stage gets the default sprite shader's. The version and precision lines are added for
// the context's profile. A shader made before any GL context is compiled when one is there and
// it is first needed, so scenes can be built (and tested) without a context. "#property <name> <values...>"
// lines give a property's default (one number for a float, four for a colour); unlisted floats default to 0,
// colours to white and textures to the white texture. The engine feeds "_ViewProjection" (mat4), "_MainTex"
// (the drawing's texture) and the vertex inputs a_Position, a_TexCoord and a_Color.
#pragma once

#include "engine/gl/gl_object.h"

#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Ombrel::Engine {

// The kinds of value a material property holds.
enum class PropertyType { Float, Colour, Texture };

// A shader that does not compile or link; the message carries the driver's log.
class ShaderError : public std::runtime_error {
  public:
    // Made from the message alone.
    using std::runtime_error::runtime_error;
};

// A property a shader declares, with its default.
struct ShaderProperty {
    int Id = 0;  // Shader::PropertyToId(Name)
    std::string Name;
    PropertyType Type = PropertyType::Float;
    GLint Location = -1;
    int Unit = 0;  // texture unit, for textures
    std::array<float, 4> Default{};
};

// A compiled GL program with its properties, made from one source for ES and desktop GL.
class Shader {
  public:
    // The name the default sprite shader is found by.
    static constexpr std::string_view DefaultSpriteName = "Sprites/Default";

    // Compiles source for the current GL context (later, without one). Throws ShaderError for a
    // malformed file, or one the driver refuses.
    static std::shared_ptr<Shader> Compile(std::string name, std::string_view source);
    // Compiles a file read through SDL's file reader; throws std::runtime_error when it cannot be read.
    static std::shared_ptr<Shader> Load(std::string name, const std::filesystem::path& path);
    // Makes the shader findable by its name (replacing one of the same name).
    static void Register(std::shared_ptr<Shader> shader);
    // A registered shader, or the default sprite shader by its name; nullptr when unknown.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // A process-wide number for a property name, so per-frame code compares ints, not strings.
    static int PropertyToId(std::string_view name);
    // The name a property id was made from.
    static const std::string& PropertyName(int id);

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Its name, its GL program and where its view-projection matrix goes.
    const std::string& Name() const { return _name; }
    GLuint Program() const;
    GLint ViewProjectionLocation() const;
    // The shader's properties; none known until it is compiled.
    std::span<const ShaderProperty> Properties() const;
    // The property with that id, nullptr when the shader has none.
    const ShaderProperty* Property(int id) const;
    bool HasProperty(std::string_view name) const { return Property(PropertyToId(name)) != nullptr; }

  private:
    Shader() = default;
    // Compiles and links for the current context, once one is open.
    void Build() const;
    void EnsureBuilt() const {
        if (!_program && Gl::Loaded()) Build();
    }

    std::string _name;
    std::string _source;
    mutable GlProgram _program;
    mutable GLint _viewProjection = -1;
    mutable std::vector<ShaderProperty> _properties;
};

// Ids of the properties the engine itself feeds.
namespace ShaderIds {
int MainTex();  // "_MainTex": the sprite's or drawing's texture
int Colour();   // "_Color": the material's tint
}  // namespace ShaderIds

}  // namespace Ombrel::Engine
