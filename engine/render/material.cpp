/*
 * Maps shader kinds to their content names and back through one table, and stores a material's
 * named values in maps, where setting a name again replaces its value.
 */
#include "engine/render/material.h"

namespace engine {
namespace {

struct Named {
  ShaderKind kind;
  std::string_view name;
};

// Both lookups scan this table, so a kind without a row has an empty name and cannot be found.
constexpr Named kShaders[] = {
    {ShaderKind::UnlitColor, "Unlit/Color"},
    {ShaderKind::UnlitTexture, "Unlit/Texture"},
    {ShaderKind::LitColor, "Lit/Color"},
    {ShaderKind::LitTexture, "Lit/Texture"},
};

}  // namespace

std::string_view ShaderName(ShaderKind kind) {
  for (const auto& s : kShaders)
    if (s.kind == kind) return s.name;
  return {};
}

std::optional<ShaderKind> FindShader(std::string_view name) {
  for (const auto& s : kShaders)
    if (s.name == name) return s.kind;
  return std::nullopt;
}

void Material::SetFloat(std::string_view name, float value) {
  // The maps compare string_view keys directly, so a std::string is built only when a name is new.
  if (auto it = floats_.find(name); it != floats_.end())
    it->second = value;
  else
    floats_.emplace(std::string(name), value);
}

void Material::SetInt(std::string_view name, int value) {
  if (auto it = ints_.find(name); it != ints_.end())
    it->second = value;
  else
    ints_.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : fallback;
}

int Material::GetInt(std::string_view name, int fallback) const {
  auto it = ints_.find(name);
  return it != ints_.end() ? it->second : fallback;
}

}  // namespace engine
