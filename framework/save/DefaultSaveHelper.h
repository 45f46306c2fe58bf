// The fallback save helper: numbers, booleans and text only, in the preference store (prefs.db).
#pragma once

#include <memory>

#include "engine/save/prefs.h"
#include "framework/save/SaveHelperBase.h"

class DefaultSaveHelper final : public SaveHelperBase {
  ENGINE_TYPE(DefaultSaveHelper, SaveHelperBase)
 public:
  bool HasKey(std::string_view key) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

  static constexpr const char* kFileName = "prefs.db";

 protected:
  // Dates, records and lists are not kept: the save answers false with a log line.
  bool Store(std::string_view key, const StoredValue& value) override;
  std::optional<StoredValue> Fetch(std::string_view key, SaveKind kind, const std::string& tag) override;

 private:
  engine::PreferenceStore* prefs();
  std::unique_ptr<engine::PreferenceStore> prefs_;
};
