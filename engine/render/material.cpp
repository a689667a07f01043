/*
 * Stores property values in a vector sorted by id, one entry per id, and builds materials on top
 * of it with a shader to fall back on. Setters go through Slot, which finds or inserts an entry,
 * and getters through Find, which also demands the right type.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <stdexcept>

namespace Ombrel::Engine {

// Inserts at the lower bound, which keeps the order the binary searches and equality rely on. The
// reference is good only until the next insertion.
PropertySet::Entry& PropertySet::Slot(int id, PropertyType type) {
    auto at = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const Entry& entry, int key) { return entry.Id < key; });
    if (at == _entries.end() || at->Id != id) at = _entries.insert(at, Entry{id, type, {}, nullptr});
    // Setting an id with another type replaces the old value, so a float set over a colour makes
    // GetColour return none.
    at->Type = type;
    return *at;
}

const PropertySet::Entry* PropertySet::Find(int id, PropertyType type) const {
    auto at = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const Entry& entry, int key) { return entry.Id < key; });
    if (at == _entries.end() || at->Id != id || at->Type != type) return nullptr;
    return &*at;
}

void PropertySet::SetFloat(int id, float value) {
    Entry& entry = Slot(id, PropertyType::Float);
    // Unused channels and the image are reset because equality compares whole entries; leftovers
    // would make equal sets differ and split batches.
    entry.Value = {value, 0, 0, 0};
    entry.Image.reset();
}

void PropertySet::SetColour(int id, Colour value) {
    Entry& entry = Slot(id, PropertyType::Colour);
    entry.Value = value;
    entry.Image.reset();
}

// A null texture still counts as set: GetTexture then returns a pointer to an empty shared_ptr, so
// a null override hides the material's own texture.
void PropertySet::SetTexture(int id, std::shared_ptr<Texture> value) {
    Entry& entry = Slot(id, PropertyType::Texture);
    entry.Value = {};
    entry.Image = std::move(value);
}

std::optional<float> PropertySet::GetFloat(int id) const {
    const Entry* entry = Find(id, PropertyType::Float);
    return entry != nullptr ? std::optional<float>(entry->Value.r) : std::nullopt;
}

std::optional<Colour> PropertySet::GetColour(int id) const {
    const Entry* entry = Find(id, PropertyType::Colour);
    return entry != nullptr ? std::optional<Colour>(entry->Value) : std::nullopt;
}

// Points into the entry vector, so it must not be kept across a change to the set.
const std::shared_ptr<Texture>* PropertySet::GetTexture(int id) const {
    const Entry* entry = Find(id, PropertyType::Texture);
    return entry != nullptr ? &entry->Image : nullptr;
}

bool operator==(const PropertySet& a, const PropertySet& b) {
    return a._entries == b._entries;
}

Material::Material(std::shared_ptr<Engine::Shader> shader, std::string name)
    : Name(std::move(name)), _shader(std::move(shader)) {
    // Checks the member, since the parameter has already been moved from.
    if (!_shader) throw std::invalid_argument("material without a shader");
}

float Material::GetFloat(std::string_view name) const {
    const int id = Shader::PropertyToId(name);
    if (auto value = _properties.GetFloat(id)) return *value;
    const ShaderProperty* property = _shader->Property(id);
    // A default is used only if the shader declares the property as a float.
    return property != nullptr && property->Type == PropertyType::Float ? property->Default[0] : 0.0f;
}

Colour Material::Colour() const {
    if (auto value = _properties.GetColour(ShaderIds::Colour())) return *value;
    return Engine::Colour::White();
}

std::shared_ptr<Texture> Material::MainTexture() const {
    const auto* texture = _properties.GetTexture(ShaderIds::MainTex());
    // Unset and set to null both come back as null.
    return texture != nullptr ? *texture : nullptr;
}

}  // namespace Ombrel::Engine
