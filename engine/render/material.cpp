#include "engine/render/material.h"

#include <algorithm>
#include <stdexcept>

namespace Ombrel::Engine {

PropertySet::Entry& PropertySet::Slot(int id, PropertyType type) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& entry, int key) { return entry.Id < key; });
  if (at == entries_.end() || at->Id != id) at = entries_.insert(at, Entry{id, type, {}, nullptr});
  at->Type = type;
  return *at;
}

const PropertySet::Entry* PropertySet::Find(int id, PropertyType type) const {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& entry, int key) { return entry.Id < key; });
  if (at == entries_.end() || at->Id != id || at->Type != type) return nullptr;
  return &*at;
}

void PropertySet::SetFloat(int id, float value) {
  Entry& entry = Slot(id, PropertyType::Float);
  entry.Value = {value, 0, 0, 0};
  entry.Image.reset();
}

void PropertySet::SetColor(int id, Color value) {
  Entry& entry = Slot(id, PropertyType::Color);
  entry.Value = value;
  entry.Image.reset();
}

void PropertySet::SetTexture(int id, std::shared_ptr<Texture> value) {
  Entry& entry = Slot(id, PropertyType::Texture);
  entry.Value = {};
  entry.Image = std::move(value);
}

std::optional<float> PropertySet::GetFloat(int id) const {
  const Entry* entry = Find(id, PropertyType::Float);
  return entry != nullptr ? std::optional<float>(entry->Value.r) : std::nullopt;
}

std::optional<Color> PropertySet::GetColor(int id) const {
  const Entry* entry = Find(id, PropertyType::Color);
  return entry != nullptr ? std::optional<Color>(entry->Value) : std::nullopt;
}

const std::shared_ptr<Texture>* PropertySet::GetTexture(int id) const {
  const Entry* entry = Find(id, PropertyType::Texture);
  return entry != nullptr ? &entry->Image : nullptr;
}

bool operator==(const PropertySet& a, const PropertySet& b) { return a.entries_ == b.entries_; }

Material::Material(std::shared_ptr<Engine::Shader> shader, std::string name)
    : Name(std::move(name)), shader_(std::move(shader)) {
  if (!shader_) throw std::invalid_argument("material without a shader");
}

float Material::GetFloat(std::string_view name) const {
  const int id = Shader::PropertyToId(name);
  if (auto value = properties_.GetFloat(id)) return *value;
  const ShaderProperty* property = shader_->Property(id);
  return property != nullptr && property->Type == PropertyType::Float ? property->Default[0] : 0.0f;
}

Color Material::Color() const {
  if (auto value = properties_.GetColor(ShaderIds::Color())) return *value;
  return Engine::Color::White();
}

std::shared_ptr<Texture> Material::MainTexture() const {
  const auto* texture = properties_.GetTexture(ShaderIds::MainTex());
  return texture != nullptr ? *texture : nullptr;
}

}  // namespace Ombrel::Engine
