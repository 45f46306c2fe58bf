/*
 * Maps each kind of saved value onto the matching typed call of a key-value store. Requests first
 * go through store(), which opens the file on demand, and they answer false or nothing when it
 * cannot be opened. Store picks the call from the alternative the value holds, Fetch from the kind
 * asked for, so both need SaveKind and StoredValue to keep the same order.
 */
#include "framework/save/StashloHelper.h"

#include "framework/save/SaveComponent.h"

// The folder is read only while no store is open, so SetSaveFolder has to come before the request
// that opens it.
engine::KeyValueStore* StashloHelper::store() {
  // A store that could not be opened is tried again on the next request (the failure is logged).
  if (!store_) store_ = engine::KeyValueStore::Open(SaveComponent::SaveFolder() / kFileName);
  return store_.get();
}

bool StashloHelper::Store(std::string_view key, const StoredValue& value) {
  engine::KeyValueStore* s = store();
  if (!s) return false;
  // An int32_t is alternative 0, hence SaveKind::Int; a SavedStructure is alternative 5, hence
  // SaveKind::Structure.
  switch (SaveKind(value.index())) {
    case SaveKind::Int:
      return s->SaveInt(key, std::get<size_t(SaveKind::Int)>(value));
    case SaveKind::Float:
      return s->SaveFloat(key, std::get<size_t(SaveKind::Float)>(value));
    case SaveKind::Bool:
      return s->SaveBool(key, std::get<size_t(SaveKind::Bool)>(value));
    case SaveKind::String:
      return s->SaveString(key, std::get<size_t(SaveKind::String)>(value));
    case SaveKind::Date:
      return s->SaveDate(key, std::get<size_t(SaveKind::Date)>(value));
    case SaveKind::Structure: {
      const SavedStructure& st = std::get<size_t(SaveKind::Structure)>(value);
      return s->Save(key, st.tag, st.json);
    }
  }
  // Reached when no case matches, as with a variant left valueless by an exception.
  return false;
}

std::optional<StoredValue> StashloHelper::Fetch(std::string_view key, SaveKind kind, const std::string& tag) {
  engine::KeyValueStore* s = store();
  // Asking first tells an absent key from a stored 0 or false.
  if (!s || !s->Has(key)) return std::nullopt;
  switch (kind) {
    case SaveKind::Int:
      return StoredValue(std::in_place_index<size_t(SaveKind::Int)>, s->LoadInt(key));
    case SaveKind::Float:
      return StoredValue(std::in_place_index<size_t(SaveKind::Float)>, s->LoadFloat(key));
    case SaveKind::Bool:
      return StoredValue(std::in_place_index<size_t(SaveKind::Bool)>, s->LoadBool(key));
    case SaveKind::String:
      return StoredValue(std::in_place_index<size_t(SaveKind::String)>, s->LoadString(key));
    case SaveKind::Date:
      return StoredValue(std::in_place_index<size_t(SaveKind::Date)>, s->LoadDate(key));
    case SaveKind::Structure: {
      std::optional<engine::KeyValueStore::Stored> stored = s->Get(key);
      if (!stored) return std::nullopt;
      // A list saved as "Ending[]" but asked for as "Ending" is logged and read as absent, so Load
      // gives the default.
      if (stored->tag != tag) {
        engine::LogWarning("save: key '" + std::string(key) + "' holds '" + stored->tag + "', asked '" + tag +
                           "'");
        return std::nullopt;
      }
      return StoredValue(std::in_place_index<size_t(SaveKind::Structure)>,
                         SavedStructure{std::move(stored->tag), std::move(stored->value)});
    }
  }
  return std::nullopt;
}

bool StashloHelper::HasKey(std::string_view key) {
  engine::KeyValueStore* s = store();
  return s && s->Has(key);
}

// False also when the store is not open, so it does not prove that the key was absent.
bool StashloHelper::DeleteKey(std::string_view key) {
  engine::KeyValueStore* s = store();
  return s && s->Delete(key);
}

bool StashloHelper::DeleteAll() {
  engine::KeyValueStore* s = store();
  return s && s->DeleteAll();
}
