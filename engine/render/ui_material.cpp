/*
 * Finds interface shaders by exact, case-sensitive name in a fixed table whose entries last for
 * the whole run.
 */
#include "engine/render/ui_material.h"

namespace engine {
namespace {

constexpr UiShader kUiShaders[] = {
    {UiShader::Kind::Default, "UI/Default"},
    {UiShader::Kind::ChannelNoise, "UI/ChannelNoise"},
};

}  // namespace

const UiShader* UiShader::Find(std::string_view name) {
  for (const UiShader& s : kUiShaders)
    if (s.name() == name) return &s;
  return nullptr;
}

}  // namespace engine
