/*
 * Turns shader text into linked GL programs and finds them again by name. Compile parses the text
 * at once, to report mistakes early, but Build runs only when GL is loaded; otherwise the first
 * accessor that needs the program triggers it through EnsureBuilt. Build parses the stored source
 * again, compiles both stages, links them and reads the property list back from the program's
 * active uniforms. Property ids are shared by all shaders, while the registry of named shaders is
 * emptied when the GL generation changes.
 */
#include "engine/render/shader.h"

#include <SDL.h>

#include "engine/gl/gl_context.h"
#include "engine/storage/file_bytes.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <unordered_map>

namespace Ombrel::Engine {

namespace EmbeddedShaders {
extern const char* const SpriteDefault;
}

namespace {

struct ParsedSource {
    std::string vertex;
    std::string fragment;
    std::map<std::string, std::vector<float>> defaults;
};

ParsedSource Parse(const std::string& name, std::string_view source) {
    ParsedSource parsed;
    // Points at the stage being filled. While it is null, before the first #stage line, ordinary
    // lines are dropped; #property lines are taken anywhere and never reach the GLSL.
    std::string* stage = nullptr;
    std::istringstream lines{std::string(source)};
    std::string line;
    int number = 0;
    bool sawVertex = false;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "#stage") {
            std::string which;
            words >> which;
            if (which == "vertex") {
                stage = &parsed.vertex;
                sawVertex = true;
            } else if (which == "fragment") {
                stage = &parsed.fragment;
            } else {
                throw ShaderError("shader " + name + ": unknown stage '" + which + "'");
            }
            // Keep line numbers in driver logs matching the file.
            *stage += "#line " + std::to_string(number + 1) + "\n";
            continue;
        }
        if (word == "#property") {
            std::string property;
            words >> property;
            std::vector<float> values;
            float value = 0;
            while (words >> value) values.push_back(value);
            // Reading stops at the first word that is not a number, so "1 0 0 x" yields three
            // values and is refused. A name listed twice keeps its last values.
            if (property.empty() || (values.size() != 1 && values.size() != 4)) {
                throw ShaderError("shader " + name + ": line " + std::to_string(number) +
                                  ": #property wants a name and 1 or 4 numbers");
            }
            parsed.defaults[property] = values;
            continue;
        }
        if (stage != nullptr) *stage += line + "\n";
    }
    // Only a missing #stage fragment line is caught here: the #line text added for it makes even a
    // stage without a body non-empty, and that is left to the driver.
    if (parsed.fragment.empty()) throw ShaderError("shader " + name + ": no fragment stage");
    // Only the vertex text is borrowed, not the default shader's property defaults. The embedded
    // source must have a vertex stage of its own, or this call would recurse without end.
    if (!sawVertex) {
        // Borrow the default sprite shader's vertex stage.
        parsed.vertex = Parse("Sprites/Default", EmbeddedShaders::SpriteDefault).vertex;
    }
    return parsed;
}

GlShader CompileStage(const std::string& name, GLenum stage, const std::string& body) {
    const GlContext* context = GlContext::Current();
    if (context == nullptr) throw ShaderError("shader " + name + ": no GL context");
    // The context's header goes in front because GLSL wants its version line before any other
    // code.
    const std::string text = context->ShaderHeader(stage) + body;
    GlShader shader(Gl::CreateShader(stage));
    const char* pointer = text.c_str();
    Gl::ShaderSource(shader.Id(), 1, &pointer, nullptr);
    Gl::CompileShader(shader.Id());
    GLint ok = 0;
    Gl::GetShaderiv(shader.Id(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        Gl::GetShaderInfoLog(shader.Id(), sizeof log, nullptr, log);
        throw ShaderError("shader " + name + ": " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          " stage failed: " + log);
    }
    return shader;
}

struct Registry {
    std::uint64_t generation = 0;
    std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
    // Shaders belong to one context: forget them when another has opened.
    void Refresh() {
        // Register and Find call this before they touch the map. Shaders held elsewhere through a
        // shared pointer outlive the clearing.
        if (generation != Gl::Generation()) {
            shaders.clear();
            generation = Gl::Generation();
        }
    }
};

Registry& Shaders() {
    static Registry registry;
    return registry;
}

std::vector<std::string>& PropertyNames() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

int Shader::PropertyToId(std::string_view name) {
    static std::unordered_map<std::string, int> ids;
    const std::string key(name);
    auto found = ids.find(key);
    if (found != ids.end()) return found->second;
    // The id is the name's index in PropertyNames(), so the first name gets 0 and the next 1.
    // Names are never removed or reordered, as that would change the meaning of ids already handed
    // out.
    const int id = static_cast<int>(PropertyNames().size());
    PropertyNames().push_back(key);
    ids.emplace(key, id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    // An id that was never given out, negative ones included, throws std::out_of_range. The
    // reference holds only until PropertyToId adds another name, which may move the strings.
    return PropertyNames().at(static_cast<std::size_t>(id));
}

int ShaderIds::MainTex() {
    static const int id = Shader::PropertyToId("_MainTex");
    return id;
}

int ShaderIds::Colour() {
    static const int id = Shader::PropertyToId("_Color");
    return id;
}

std::shared_ptr<Shader> Shader::Compile(std::string name, std::string_view source) {
    Parse(name, source);  // a malformed file fails here, with or without a context
    std::shared_ptr<Shader> shader(new Shader());
    shader->_name = std::move(name);
    shader->_source = std::string(source);
    shader->EnsureBuilt();
    return shader;
}

// Results stay in locals until the end, so a throw leaves _program empty and the next accessor
// tries again.
void Shader::Build() const {
    const ParsedSource parsed = Parse(_name, _source);
    GlShader vertex = CompileStage(_name, GL_VERTEX_SHADER, parsed.vertex);
    GlShader fragment = CompileStage(_name, GL_FRAGMENT_SHADER, parsed.fragment);
    GlProgram linked(Gl::CreateProgram());
    const GLuint program = linked.Id();
    Gl::AttachShader(program, vertex.Id());
    Gl::AttachShader(program, fragment.Id());
    // Attribute locations take effect at linking, so they must be bound before LinkProgram.
    Gl::BindAttribLocation(program, 0, "a_Position");
    Gl::BindAttribLocation(program, 1, "a_TexCoord");
    Gl::BindAttribLocation(program, 2, "a_Color");
    Gl::LinkProgram(program);
    GLint ok = 0;
    Gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        Gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        throw ShaderError("shader " + _name + ": link failed: " + log);
    }

    std::vector<ShaderProperty> properties;
    const GLint viewProjection = Gl::GetUniformLocation(program, "_ViewProjection");
    GLint count = 0;
    Gl::GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    // Uniform1i writes to the program in use, so the sampler units set in the loop need this one
    // current.
    Gl::UseProgram(program);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char uniformName[128] = {};
        GLint size = 0;
        GLenum type = 0;
        Gl::GetActiveUniform(program, static_cast<GLuint>(i), sizeof uniformName, nullptr, &size, &type,
                             uniformName);
        ShaderProperty property;
        property.Name = uniformName;
        // The engine feeds this matrix itself; as a mat4 it would otherwise end in the default
        // case and throw.
        if (property.Name == "_ViewProjection") continue;
        switch (type) {
            case GL_FLOAT:
                property.Type = PropertyType::Float;
                break;
            case GL_FLOAT_VEC4:
                property.Type = PropertyType::Colour;
                property.Default = {1, 1, 1, 1};
                break;
            case GL_SAMPLER_2D:
                property.Type = PropertyType::Texture;
                // Samplers take units 0, 1, 2 and so on in the order the driver lists them; floats
                // and colours use none up.
                property.Unit = unit++;
                break;
            default:
                throw ShaderError("shader " + _name + ": uniform " + property.Name +
                                  " is neither float, vec4 nor sampler2D");
        }
        property.Id = PropertyToId(property.Name);
        property.Location = Gl::GetUniformLocation(program, uniformName);
        if (property.Type == PropertyType::Texture) Gl::Uniform1i(property.Location, property.Unit);
        // Defaults are looked up by active uniform, so one for a name the driver has dropped as
        // unused is ignored.
        if (auto found = parsed.defaults.find(property.Name); found != parsed.defaults.end()) {
            const std::vector<float>& values = found->second;
            // One value fits only a float and four only a colour; a texture takes no default at
            // all. A float's value lands in Default[0].
            if ((property.Type == PropertyType::Float) != (values.size() == 1) ||
                property.Type == PropertyType::Texture) {
                throw ShaderError("shader " + _name + ": default of " + property.Name +
                                  " does not fit its type");
            }
            std::copy(values.begin(), values.end(), property.Default.begin());
        }
        properties.push_back(std::move(property));
    }
    Gl::UseProgram(0);
    Gl::CheckError("shader " + _name);
    _program = std::move(linked);
    _viewProjection = viewProjection;
    _properties = std::move(properties);
}

GLuint Shader::Program() const {
    // Without a context nothing is built: the matrix location stays -1 and the property list
    // empty.
    EnsureBuilt();
    return _program.Id();
}

GLint Shader::ViewProjectionLocation() const {
    EnsureBuilt();
    return _viewProjection;
}

std::span<const ShaderProperty> Shader::Properties() const {
    EnsureBuilt();
    return _properties;
}

std::shared_ptr<Shader> Shader::Load(std::string name, const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path.string());
    if (!bytes) throw std::runtime_error("cannot read shader " + path.string() + ": " + SDL_GetError());
    // The view points into the bytes read above; Compile copies the text before they are freed.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return Compile(std::move(name), text);
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    Registry& registry = Shaders();
    registry.Refresh();
    // std::move is only a cast here: the pointer moves during the assignment, after Name() has
    // been read for the key.
    registry.shaders[shader->Name()] = std::move(shader);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    Registry& registry = Shaders();
    registry.Refresh();
    // The map is searched first, so a shader registered under the default name replaces the
    // embedded one. The embedded one is compiled on first request and then kept.
    if (auto found = registry.shaders.find(std::string(name)); found != registry.shaders.end())
        return found->second;
    if (name == DefaultSpriteName) {
        auto shader = Compile(std::string(DefaultSpriteName), EmbeddedShaders::SpriteDefault);
        registry.shaders.emplace(shader->Name(), shader);
        return shader;
    }
    return nullptr;
}

const ShaderProperty* Shader::Property(int id) const {
    // Properties() may build the shader. Before a context exists the list is empty, so even a
    // declared property gives nullptr.
    for (const ShaderProperty& property : Properties()) {
        if (property.Id == id) return &property;
    }
    return nullptr;
}

}  // namespace Ombrel::Engine
