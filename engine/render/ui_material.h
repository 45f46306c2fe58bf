// Materials of the interface: a 2D shader found by name and the named float and integer values it reads.
#pragma once

#include <map>
#include <string>
#include <string_view>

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

class UiMaterial {
 public:
  explicit UiMaterial(const UiShader& shader) : shader_(&shader) {}

  const UiShader& shader() const { return *shader_; }

  // Kept whether or not the shader reads them; unset values read as the fallback.
  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  int GetInt(std::string_view name, int fallback = 0) const;
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  bool HasInt(std::string_view name) const { return ints_.find(name) != ints_.end(); }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, int, std::less<>>& ints() const { return ints_; }

 private:
  const UiShader* shader_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
};

}  // namespace engine
