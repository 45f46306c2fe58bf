/*
 * Maps shader kinds to content names and back by scanning one table, so the two directions cannot
 * disagree.
 */
#include "engine/render/material.h"

namespace engine {
namespace {

struct Named {
  ShaderKind kind;
  std::string_view name;
};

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
  // Reached only by a kind without a row in kShaders; names must match a row exactly, case
  // included.
  return {};
}

std::optional<ShaderKind> FindShader(std::string_view name) {
  for (const auto& s : kShaders)
    if (s.name == name) return s.kind;
  return std::nullopt;
}

}  // namespace engine
