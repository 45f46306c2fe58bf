// Materials of the interface: a 2D shader found by name and the named float and integer values it reads.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/shader_values.h"

namespace engine {

// The interface's shaders: "UI/Default" (texture times colour) and "UI/ChannelNoise" (the colour
// channels torn apart in bands, for a broken-screen look; reads "_NoiseStrength", "_NoiseSeed" and the
// integer "_Segment").
class UiShader {
 public:
  enum class Kind { Default, ChannelNoise };

  // Nothing for a name the interface does not have.
  static const UiShader* Find(std::string_view name);

  Kind kind() const { return kind_; }
  std::string_view name() const { return name_; }

  constexpr UiShader(Kind kind, std::string_view name) : kind_(kind), name_(name) {}

 private:
  Kind kind_;
  std::string_view name_;
};

class UiMaterial : public ShaderValues {
 public:
  explicit UiMaterial(const UiShader& shader) : shader_(&shader) {}

  const UiShader& shader() const { return *shader_; }

 private:
  const UiShader* shader_;
};

}  // namespace engine
