/*
 * Setters look a name up by string_view and build a std::string key just when it is new, so
 * rewriting a known value allocates nothing; floats and ints sit in separate maps, so one name can
 * hold both.
 */
#include "engine/render/shader_values.h"

namespace engine {

void ShaderValues::SetFloat(std::string_view name, float value) {
  if (auto it = floats_.find(name); it != floats_.end())
    it->second = value;
  else
    floats_.emplace(std::string(name), value);
}

void ShaderValues::SetInt(std::string_view name, int value) {
  if (auto it = ints_.find(name); it != ints_.end())
    it->second = value;
  else
    ints_.emplace(std::string(name), value);
}

float ShaderValues::GetFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : fallback;
}

int ShaderValues::GetInt(std::string_view name, int fallback) const {
  auto it = ints_.find(name);
  return it != ints_.end() ? it->second : fallback;
}

}  // namespace engine
