// A save helper that keeps nothing, as a store in a read-only folder or on a full disk answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/save/SaveHelperBase.h"

class RefusingSaveHelper final : public SaveHelperBase {
  ENGINE_TYPE(RefusingSaveHelper, SaveHelperBase)
 public:
  bool HasKey(std::string_view) override { return false; }
  bool DeleteKey(std::string_view) override { return false; }
  bool DeleteAll() override { return false; }

 protected:
  bool Store(std::string_view, const StoredValue&) override { return false; }
  std::optional<StoredValue> Fetch(std::string_view, SaveKind, const std::string&) override {
    return std::nullopt;
  }
};
