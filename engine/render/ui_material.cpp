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

void UiMaterial::SetFloat(std::string_view name, float value) {
  if (auto it = floats_.find(name); it != floats_.end())
    it->second = value;
  else
    floats_.emplace(std::string(name), value);
}

void UiMaterial::SetInt(std::string_view name, int value) {
  if (auto it = ints_.find(name); it != ints_.end())
    it->second = value;
  else
    ints_.emplace(std::string(name), value);
}

float UiMaterial::GetFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

int UiMaterial::GetInt(std::string_view name, int fallback) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? fallback : it->second;
}

}  // namespace engine
