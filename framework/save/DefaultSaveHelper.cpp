/*
 * Keeps saved values in an engine preference file that is opened on first use. Store and Fetch
 * must agree on how each kind is represented, since the file holds only numbers and text. Each
 * operation goes through prefs() and reports failure when there is no store.
 */
#include "framework/save/DefaultSaveHelper.h"

#include "framework/save/SaveComponent.h"

engine::PreferenceStore* DefaultSaveHelper::prefs() {
  // While prefs_ is null every call tries to open the file again, so one failed attempt is not
  // final.
  if (!prefs_) prefs_ = engine::PreferenceStore::Open(SaveComponent::SaveFolder() / kFileName);
  return prefs_.get();
}

bool DefaultSaveHelper::Store(std::string_view key, const StoredValue& value) {
  engine::PreferenceStore* p = prefs();
  if (!p) return false;
  bool stored = false;
  // The variant's index is read as a SaveKind, so the enum values and the order of StoredValue's
  // alternatives must change together.
  switch (SaveKind(value.index())) {
    case SaveKind::Int:
      stored = p->SetInt(key, std::get<size_t(SaveKind::Int)>(value));
      break;
    case SaveKind::Float:
      stored = p->SetFloat(key, std::get<size_t(SaveKind::Float)>(value));
      break;
    case SaveKind::Bool:
      stored = p->SetInt(key, std::get<size_t(SaveKind::Bool)>(value) ? 1 : 0);
      break;
    case SaveKind::String:
      stored = p->SetString(key, std::get<size_t(SaveKind::String)>(value));
      break;
    case SaveKind::Date:
    case SaveKind::Structure:
      // Answering true here would tell the caller a record was kept that is gone.
      engine::LogWarning("save: the preference store keeps numbers and text only; '" + std::string(key) +
                         "' was not stored");
      return false;
  }
  p->Flush();
  return stored;
}

std::optional<StoredValue> DefaultSaveHelper::Fetch(std::string_view key, SaveKind kind, const std::string&) {
  engine::PreferenceStore* p = prefs();
  if (!p) return std::nullopt;
  // Presence of the key is not checked here: nullopt means only that there is no store or that it
  // does not keep this kind.
  switch (kind) {
    case SaveKind::Int:
      return StoredValue(std::in_place_index<size_t(SaveKind::Int)>, p->GetInt(key));
    case SaveKind::Float:
      return StoredValue(std::in_place_index<size_t(SaveKind::Float)>, p->GetFloat(key));
    case SaveKind::Bool:
      // Matches the 1 or 0 written by Store; any other number, such as 2, reads as false.
      return StoredValue(std::in_place_index<size_t(SaveKind::Bool)>, p->GetInt(key) == 1);
    case SaveKind::String:
      return StoredValue(std::in_place_index<size_t(SaveKind::String)>, p->GetString(key));
    case SaveKind::Date:
    case SaveKind::Structure:
      return std::nullopt;
  }
  return std::nullopt;
}

bool DefaultSaveHelper::HasKey(std::string_view key) {
  engine::PreferenceStore* p = prefs();
  return p && p->Has(key);
}

bool DefaultSaveHelper::DeleteKey(std::string_view key) {
  engine::PreferenceStore* p = prefs();
  return p && p->Delete(key);
}

bool DefaultSaveHelper::DeleteAll() {
  engine::PreferenceStore* p = prefs();
  return p && p->DeleteAll();
}
