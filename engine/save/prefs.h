// Preference store: ints, floats and strings by key, in a SQLite file of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/save/store.h"

namespace engine {

class PreferenceStore {
 public:
  // Same rules as the save store: folder created, a damaged file moved aside; nothing on failure.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path);
  explicit PreferenceStore(std::unique_ptr<KeyValueStore> store);

  // Writes go to disk at once; false (and a log line) when they fail.
  bool SetInt(std::string_view key, int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  // The default when absent, stored as another kind (logged) or damaged (logged).
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  bool Has(std::string_view key) const;
  // True only when the key existed.
  bool Delete(std::string_view key);
  bool DeleteAll();
  // Every write is already durable; this folds the log into the main file.
  bool Flush();

 private:
  std::unique_ptr<KeyValueStore> store_;
};

}  // namespace engine
