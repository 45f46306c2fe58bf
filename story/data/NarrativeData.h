// Story variables: named values kept as text in one store asset that the story player holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/key_index.h"
#include "engine/data/asset.h"
#include "engine/events/delegate.h"

// One story variable. `type` names the kind of its first value and is never updated.
struct NarrativeData {
  std::string key;
  std::string type;   // "Int32", "Single", "Boolean" or "String"
  std::string value;  // decimal numbers, "True"/"False", or the text

  static NarrativeData Create(std::string key, int value);
  static NarrativeData Create(std::string key, float value);
  static NarrativeData Create(std::string key, bool value);
  static NarrativeData Create(std::string key, std::string value);
  static NarrativeData Create(std::string key, const char* value) {
    return Create(std::move(key), std::string(value));
  }

  bool operator==(const NarrativeData&) const = default;
  void Reflect(engine::Archive& a) {
    a("key", key);
    a("type", type);
    a("value", value);
  }
};

// Text forms, whatever the locale: shortest round-trip floats, "True"/"False".
std::string NarrativeValueText(int value);
std::string NarrativeValueText(float value);
std::string NarrativeValueText(bool value);

// Asset menu "Narrative/DataBase". Keys compare exactly.
class NarrativeDataBase : public engine::Asset {
  ENGINE_TYPE(NarrativeDataBase, engine::Asset)
 public:
  engine::Multicast<const std::string&> OndatasChanged;  // the whole list as JSON text
  engine::Multicast<> OnDataCleared;

  // Overwrites the text of an existing variable (its type stays), or appends a new one.
  void SetData(const std::string& key, int value);
  void SetData(const std::string& key, float value);
  void SetData(const std::string& key, bool value);
  void SetData(const std::string& key, const std::string& value);
  void SetData(const std::string& key, const char* value) { SetData(key, std::string(value)); }

  // The first variable with that key read as T (int, float, bool, std::string); T's default when missing.
  // A text that does not read as T gives the default too, with a warning.
  template <class T>
  T GetData(std::string_view key) const;
  // The text of a variable, nothing when missing (a missing text is not an empty one).
  std::optional<std::string> GetText(std::string_view key) const;
  // Nothing for a missing key.
  const std::string* GetValue(std::string_view key) const;
  const std::string* GetTypeName(std::string_view key) const;
  bool HasValue(std::string_view key) const;

  void ClearData(std::string_view key);
  void ClearAllData();

  // The list from a save slot's text; blank text changes nothing, nor does text that does not read as a list
  // (logged). Neither form raises an event.
  void InitData(std::string_view dataJson);
  void InitData(const std::vector<NarrativeData>* list);

  const std::vector<NarrativeData>& Datas() const { return datas; }
  // The saved form: a bare JSON array of {"key", "type", "value"}.
  std::string ToJson() const;

  void Reflect(engine::Archive& a) override {
    Asset::Reflect(a);
    a("datas", datas);
    if (a.reading()) {
      Reindex();
      saved_.valid = false;
    }
  }

 private:
  // The first entry with that key, through the index.
  const NarrativeData* Find(std::string_view key) const;
  NarrativeData* Find(std::string_view key) {
    return const_cast<NarrativeData*>(std::as_const(*this).Find(key));
  }
  void Reindex();
  void Write(const std::string& key, const char* typeName, std::string text);
  void Changed();
  // Tells the change listeners, with the saved form patched in place for a write of entry `written` (a new
  // one when `appended`), or built whole when the list changed some other way since they last heard.
  void Announce(std::optional<size_t> written, bool appended);
  void BuildSavedText();

  std::vector<NarrativeData> datas;  // in order of creation; the saved form keeps it
  // Key -> place of its first entry in `datas`, so a read does not walk the list. Every change of the list
  // goes through this class, which keeps the index in step.
  engine::KeyIndex index_;
  auto KeyOf() const {
    return [this](size_t i) { return &datas[i].key; };
  }

  // `text` is the list's saved form; `valueAt[i]` and `valueSize[i]` place entry i's quoted value in it.
  struct SavedText {
    bool valid = false;
    std::string text;
    std::vector<size_t> valueAt;
    std::vector<size_t> valueSize;
  };
  SavedText saved_;
  bool announcing_ = false;  // the listeners hold `saved_.text` while they run
};

template <>
int NarrativeDataBase::GetData<int>(std::string_view key) const;
template <>
float NarrativeDataBase::GetData<float>(std::string_view key) const;
template <>
bool NarrativeDataBase::GetData<bool>(std::string_view key) const;
template <>
std::string NarrativeDataBase::GetData<std::string>(std::string_view key) const;
