// The game's save helper: every kind of value, in the key-value save package (save.db in the save folder).
#pragma once

#include <memory>

#include "engine/save/store.h"
#include "framework/save/SaveHelperBase.h"

class StashloHelper final : public SaveHelperBase {
  ENGINE_TYPE(StashloHelper, SaveHelperBase)
 public:
  bool HasKey(std::string_view key) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;

  static constexpr const char* kFileName = "save.db";

 protected:
  bool Store(std::string_view key, const StoredValue& value) override;
  std::optional<StoredValue> Fetch(std::string_view key, SaveKind kind, const std::string& tag) override;

 private:
  // Opened on first use, so making a helper only to learn its name touches no file.
  engine::KeyValueStore* store();
  std::unique_ptr<engine::KeyValueStore> store_;
};
