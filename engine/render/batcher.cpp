/*
 * Drawing calls only record: Draw and AddQuads append to CPU-side arrays and extend a command
 * list, and no geometry reaches GL until End. Begin opens the pass, makes the GL buffers if the
 * context is new and binds the target; End uploads both arrays, then replays the commands in the
 * order they were recorded, calling Apply to set program, uniforms and textures. Commands keep the
 * raw pointers of their DrawState, so materials, textures and overrides must stay alive and
 * unchanged until End. The cached program and textures are trusted only within one End.
 */
#include "engine/render/batcher.h"

#include <algorithm>
#include <stdexcept>

namespace Ombrel::Engine {

namespace {

// Gives SameAs and Apply one meaning of no overrides, so a null pointer and an empty set neither
// split a batch nor cause lookups.
bool NoOverrides(const PropertySet* overrides) {
    return overrides == nullptr || overrides->Empty();
}

}  // namespace

// Material and texture compare by address, overrides by content, so two renderers holding separate
// but equal blocks still share a draw call.
bool DrawState::SameAs(const DrawState& other) const {
    if (Material != other.Material || Texture != other.Texture) return false;
    if (Overrides == other.Overrides) return true;
    // Reached when the pointers differ; if either side has no overrides, the states match only if
    // both have none. This also keeps null from being dereferenced below.
    if (NoOverrides(Overrides) || NoOverrides(other.Overrides))
        return NoOverrides(Overrides) && NoOverrides(other.Overrides);
    return *Overrides == *other.Overrides;
}

// Scales and shifts each axis to -1..1; for left 0 and right 800, m[0] is 0.0025 and m[12] is -1,
// so x = 0 lands on -1 and x = 800 on 1. The box must have a non-zero width and height, since both
// are divisors.
Matrix4 OrthographicProjection(float left, float right, float bottom, float top) {
    Matrix4 m{};
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[10] = -1.0f;
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[15] = 1.0f;
    return m;
}

const std::shared_ptr<Material>& Batcher::DefaultMaterial() {
    static std::shared_ptr<Material> material;
    static std::uint64_t madeIn = 0;
    // A new GL generation means a new context, so the material is rebuilt with a shader looked up
    // again. The returned reference then shows the new material.
    if (!material || madeIn != Gl::Generation()) {
        material = std::make_shared<Material>(Shader::Find(Shader::DefaultSpriteName), "Sprites-Default");
        madeIn = Gl::Generation();
    }
    return material;
}

void Batcher::Begin(GLuint framebuffer, Viewport viewport, const Matrix4& viewProjection) {
    // Both checks come before any state changes, so a throw here leaves no pass half begun.
    if (_inPass) throw std::logic_error("batcher pass already begun");
    if (!Gl::Loaded()) throw std::runtime_error("batcher: no GL context");
    if (_generation != Gl::Generation() || !_vertexArray) {
        // First pass in this context: make the buffers and describe the vertex layout once.
        _generation = Gl::Generation();
        _vertexArray = MakeGlVertexArray();
        _vertexBuffer = MakeGlBuffer();
        _indexBuffer = MakeGlBuffer();
        Gl::BindVertexArray(_vertexArray.Id());
        Gl::BindBuffer(GL_ARRAY_BUFFER, _vertexBuffer.Id());
        // The vertex array object remembers this element buffer binding, which is why End rebinds
        // only the array buffer before uploading.
        Gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer.Id());
        Gl::EnableVertexAttribArray(0);
        Gl::EnableVertexAttribArray(1);
        Gl::EnableVertexAttribArray(2);
        Gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<const void*>(offsetof(Vertex, Position)));
        Gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<const void*>(offsetof(Vertex, TexCoord)));
        // GL_TRUE normalises the packed bytes, so 255 reaches the shader as 1.0.
        Gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                reinterpret_cast<const void*>(offsetof(Vertex, Colour)));
        Gl::BindVertexArray(0);
    }
    _inPass = true;
    _viewProjection = viewProjection;
    _vertexCount = 0;
    _indexCount = 0;
    _commands.clear();
    Gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    Gl::Viewport(viewport.X, viewport.Y, viewport.Width, viewport.Height);
}

// Must run before the drawing's indices are appended, because a new command takes the current
// _indexCount as its FirstIndex. The reference lasts until the next command is pushed.
Batcher::Command& Batcher::CommandFor(const DrawState& state) {
    if (!_inPass) throw std::logic_error("batcher draw outside a pass");
    // Only the last command is compared, which preserves drawing order: states A, B, A give three
    // commands, not two.
    if (_commands.empty() || !_commands.back().State.SameAs(state)) {
        _commands.push_back({state, static_cast<std::uint32_t>(_indexCount), 0});
    }
    return _commands.back();
}

namespace {

// The next n entries of a growing array whose first `used` are taken.
template <class T>
T* Append(std::vector<T>& array, std::size_t& used, std::size_t n) {
    // At least doubles the array, so repeated small appends rarely reallocate: 100 full entries
    // plus 4 more grow to 200. Growing moves the data, which invalidates pointers handed out
    // earlier for the same array.
    if (used + n > array.size()) array.resize(std::max(used + n, 2 * array.size()));
    T* at = array.data() + used;
    used += n;
    return at;
}

}  // namespace

void Batcher::Draw(const DrawState& state, std::span<const Vertex> vertices,
                   std::span<const std::uint32_t> indices) {
    if (indices.empty()) return;
    // Indices are checked before anything is appended, so a bad one throws without leaving partial
    // geometry in the pass.
    for (std::uint32_t index : indices) {
        if (index >= vertices.size()) throw std::out_of_range("batcher index past its vertices");
    }
    Command& command = CommandFor(state);
    // Taken before Append advances _vertexCount; it shifts the caller's indices, which start at 0,
    // to where these vertices sit in the shared array.
    const auto base = static_cast<std::uint32_t>(_vertexCount);
    std::copy(vertices.begin(), vertices.end(), Append(_vertices, _vertexCount, vertices.size()));
    std::uint32_t* index = Append(_indices, _indexCount, indices.size());
    for (std::uint32_t i : indices) *index++ = base + i;
    command.IndexCount += static_cast<std::uint32_t>(indices.size());
}

Vertex* Batcher::AddQuads(const DrawState& state, std::size_t count) {
    Command& command = CommandFor(state);
    const auto base = static_cast<std::uint32_t>(_vertexCount);
    Vertex* vertices = Append(_vertices, _vertexCount, count * 4);
    // Growing the index array leaves the vertices pointer valid, as the two are separate vectors.
    std::uint32_t* index = Append(_indices, _indexCount, count * 6);
    for (std::uint32_t q = 0; q < count; ++q) {
        // Two triangles share the diagonal from the first to the third corner; with v = 4 the
        // indices are 4, 5, 6 and 4, 6, 7.
        const std::uint32_t v = base + q * 4;
        index[0] = v;
        index[1] = v + 1;
        index[2] = v + 2;
        index[3] = v;
        index[4] = v + 2;
        index[5] = v + 3;
        index += 6;
    }
    command.IndexCount += static_cast<std::uint32_t>(count * 6);
    return vertices;
}

// The unit is selected before binding because BindTexture acts on the active unit. The unit
// indexes _textures, so it must be below 8.
void Batcher::BindTexture(int unit, GLuint texture) {
    if (_textures[unit] == texture) return;
    Gl::ActiveTexture(GL_TEXTURE0 + unit);
    Gl::BindTexture(GL_TEXTURE_2D, texture);
    _textures[unit] = texture;
}

void Batcher::Apply(const DrawState& state) {
    const Shader& shader = *state.Material->Shader();
    if (_program != shader.Program()) {
        Gl::UseProgram(shader.Program());
        _program = shader.Program();
    }
    // Uniforms belong to a program and survive switching away from it, so each program needs the
    // matrix once per pass. The program must already be in use for the upload to reach it.
    if (std::find(_programsWithMatrix.begin(), _programsWithMatrix.end(), _program) ==
        _programsWithMatrix.end()) {
        Gl::UniformMatrix4fv(shader.ViewProjectionLocation(), 1, GL_FALSE, _viewProjection.data());
        _programsWithMatrix.push_back(_program);
    }
    const PropertySet& own = state.Material->Properties();
    const PropertySet* overrides = NoOverrides(state.Overrides) ? nullptr : state.Overrides;
    // Every listed property is set each time, since the program still holds values from the last
    // material that used it. Floats and colours come from the overrides, then the material, then
    // the shader's default.
    for (const ShaderProperty& property : shader.Properties()) {
        switch (property.Type) {
            case PropertyType::Float: {
                std::optional<float> value =
                    overrides != nullptr ? overrides->GetFloat(property.Id) : std::nullopt;
                if (!value) value = own.GetFloat(property.Id);
                Gl::Uniform1f(property.Location, value ? *value : property.Default[0]);
                break;
            }
            case PropertyType::Colour: {
                std::optional<Colour> value =
                    overrides != nullptr ? overrides->GetColour(property.Id) : std::nullopt;
                if (!value) value = own.GetColour(property.Id);
                const Colour c = value ? *value
                                       : Colour{property.Default[0], property.Default[1], property.Default[2],
                                                property.Default[3]};
                Gl::Uniform4f(property.Location, c.r, c.g, c.b, c.a);
                break;
            }
            case PropertyType::Texture: {
                const Texture* texture = nullptr;
                // The main texture comes from the draw state alone; one set in the overrides or on
                // the material is not consulted here.
                if (property.Id == ShaderIds::MainTex()) {
                    texture = state.Texture;
                } else {
                    const std::shared_ptr<Texture>* set =
                        overrides != nullptr ? overrides->GetTexture(property.Id) : nullptr;
                    if (set == nullptr) set = own.GetTexture(property.Id);
                    if (set != nullptr) texture = set->get();
                }
                // White stands in for a missing texture or one without a GL id, so multiplying by
                // the sample leaves the colour as it was.
                if (texture == nullptr || texture->Id() == 0) texture = Texture::White().get();
                BindTexture(property.Unit, texture->Id());
                break;
            }
        }
    }
}

void Batcher::End() {
    if (!_inPass) throw std::logic_error("batcher pass not begun");
    _inPass = false;
    // A new pass may use another matrix, and other code may have touched GL state between passes.
    _programsWithMatrix.clear();
    _program = 0;
    _textures.fill(0);
    if (_commands.empty()) return;
    Gl::Enable(GL_BLEND);
    // Alpha uses GL_ONE as its source factor so coverage builds up in the target: 0.5 drawn over
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
    Gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Gl::Disable(GL_DEPTH_TEST);
    Gl::Disable(GL_CULL_FACE);
    Gl::BindVertexArray(_vertexArray.Id());
    Gl::BindBuffer(GL_ARRAY_BUFFER, _vertexBuffer.Id());
    // Only the used part of the array is sent; entries past _vertexCount are left from earlier
    // passes or spare room.
    Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexCount * sizeof(Vertex)), _vertices.data(),
                   GL_STREAM_DRAW);
    Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indexCount * sizeof(std::uint32_t)),
                   _indices.data(), GL_STREAM_DRAW);
    const DrawState* applied = nullptr;
    for (const Command& command : _commands) {
        if (applied == nullptr || !applied->SameAs(command.State)) Apply(command.State);
        applied = &command.State;
        // With an element buffer bound, the last argument is a byte offset, not an address:
        // FirstIndex 6 becomes 24.
        Gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.IndexCount), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(static_cast<std::uintptr_t>(command.FirstIndex) *
                                                       sizeof(std::uint32_t)));
        ++_drawCalls;
    }
    Gl::BindVertexArray(0);
}

}  // namespace Ombrel::Engine
