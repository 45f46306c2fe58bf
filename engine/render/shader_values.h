// Named values a shader may read (a uniform of the same name and type), kept whether or not it does;
// unset values read as the fallback. Meshes' and the interface's materials both carry them.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class ShaderValues {
 public:
  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  int GetInt(std::string_view name, int fallback = 0) const;
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  bool HasInt(std::string_view name) const { return ints_.find(name) != ints_.end(); }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, int, std::less<>>& ints() const { return ints_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
};

}  // namespace engine
