/*
 * Passes every preference call straight to the key-value store it owns, with no cache or checks of
 * its own. The store pointer is used unchecked, so the constructor must be given a real one.
 */
#include "engine/save/prefs.h"

namespace engine {

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& path) {
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  // Stops a failed open here, before an object without a store can exist.
  if (!store) return nullptr;
  return std::make_unique<PreferenceStore>(std::move(store));
}

PreferenceStore::PreferenceStore(std::unique_ptr<KeyValueStore> store) : store_(std::move(store)) {}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) { return store_->SaveInt(key, value); }

bool PreferenceStore::SetFloat(std::string_view key, float value) { return store_->SaveFloat(key, value); }

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  return store_->SaveString(key, value);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
  return store_->LoadInt(key, fallback);
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  return store_->LoadFloat(key, fallback);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  return store_->LoadString(key, fallback);
}

bool PreferenceStore::Has(std::string_view key) const { return store_->Has(key); }

bool PreferenceStore::Delete(std::string_view key) { return store_->Delete(key); }

bool PreferenceStore::DeleteAll() { return store_->DeleteAll(); }

// The checkpoint is passive: it does not wait for other connections, so success may still leave
// part of the log to fold in later.
bool PreferenceStore::Flush() { return store_->Checkpoint(); }

}  // namespace engine
