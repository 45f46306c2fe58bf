/*
 * Keeps the story variables as a list of texts, converts them to and from typed values, and tells
 * listeners the whole list as JSON after a change. Reads go through Find and the key index; typed
 * writes meet in Write, which updates the list and index and then calls Announce. Announce keeps
 * the JSON text between writes and patches it, so that one write need not serialise the whole
 * list. Any other change of the list must rebuild the index and mark the kept text invalid.
 * InitData does that silently, while the clearing methods also notify.
 */
#include "story/data/NarrativeData.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/white_space.h"
#include "framework/save/JsonUtil.h"

std::string NarrativeValueText(int value) { return std::to_string(value); }

std::string NarrativeValueText(float value) {
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float: 0.1f
  // gives "0.1" and 1.0f gives "1". The buffer holds any float in this form.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string NarrativeValueText(bool value) { return value ? "True" : "False"; }

NarrativeData NarrativeData::Create(std::string key, int value) {
  return {std::move(key), "Int32", NarrativeValueText(value)};
}
NarrativeData NarrativeData::Create(std::string key, float value) {
  return {std::move(key), "Single", NarrativeValueText(value)};
}
NarrativeData NarrativeData::Create(std::string key, bool value) {
  return {std::move(key), "Boolean", NarrativeValueText(value)};
}
NarrativeData NarrativeData::Create(std::string key, std::string value) {
  return {std::move(key), "String", std::move(value)};
}

namespace {

std::string_view Trim(std::string_view s) {
  // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

void Unreadable(std::string_view key, const std::string& text, const char* kind, const char* fallback) {
  engine::LogWarning("story variable '" + std::string(key) + "' holds '" + text +
                     "', which does not read as " + kind + "; " + fallback + " is used");
}

}  // namespace

// Has to run after entries are replaced or removed and before the next Find, since the index
// stores places in `datas`.
void NarrativeDataBase::Reindex() { index_.Rebuild(datas.size(), KeyOf()); }

const NarrativeData* NarrativeDataBase::Find(std::string_view key) const {
  size_t at = index_.Find(key, KeyOf());
  return at == engine::KeyIndex::npos ? nullptr : &datas[at];
}

template <>
int NarrativeDataBase::GetData<int>(std::string_view key) const {
  const NarrativeData* d = Find(key);
  if (!d) return 0;
  std::string_view s = Trim(d->value);
  // from_chars accepts a minus sign but not a plus, so " +12 " reads as 12 only because of this
  // and the trimming.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up and fit an int: "3.5", "12abc" and "3000000000" all give 0 with
  // a warning.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    Unreadable(key, d->value, "a whole number", "0");
    return 0;
  }
  return v;
}

template <>
float NarrativeDataBase::GetData<float>(std::string_view key) const {
  const NarrativeData* d = Find(key);
  if (!d) return 0.0f;
  std::string_view s = Trim(d->value);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // As for whole numbers, leftover characters fail the read: "1e3" reads as 1000, but "1,5" stops
  // at the comma and gives 0.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    Unreadable(key, d->value, "a number", "0");
    return 0.0f;
  }
  return v;
}

template <>
bool NarrativeDataBase::GetData<bool>(std::string_view key) const {
  const NarrativeData* d = Find(key);
  if (!d) return false;
  std::string s(Trim(d->value));
  // tolower needs a value in the unsigned char range; a plain char may be negative for non-ASCII
  // bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (s == "true") return true;
  if (s != "false") Unreadable(key, d->value, "True or False", "False");
  return false;
}

template <>
std::string NarrativeDataBase::GetData<std::string>(std::string_view key) const {
  const NarrativeData* d = Find(key);
  return d ? d->value : std::string();
}

std::optional<std::string> NarrativeDataBase::GetText(std::string_view key) const {
  const NarrativeData* d = Find(key);
  return d ? std::optional<std::string>(d->value) : std::nullopt;
}

// Points into `datas`, so the result is good only until the list next changes; an append may move
// the entries.
const std::string* NarrativeDataBase::GetValue(std::string_view key) const {
  const NarrativeData* d = Find(key);
  return d ? &d->value : nullptr;
}

const std::string* NarrativeDataBase::GetTypeName(std::string_view key) const {
  const NarrativeData* d = Find(key);
  return d ? &d->type : nullptr;
}

bool NarrativeDataBase::HasValue(std::string_view key) const { return Find(key) != nullptr; }

void NarrativeDataBase::Write(const std::string& key, const char* typeName, std::string text) {
  size_t written = 0;
  bool appended = false;
  if (NarrativeData* d = Find(key)) {
    d->value = std::move(text);
    // Find returns an address inside the vector, and the difference from its start is the entry's
    // place.
    written = size_t(d - datas.data());
  } else {
    datas.push_back({key, typeName, std::move(text)});
    // The entry must already be in `datas`, because the index reads its key back through KeyOf.
    index_.AddLast(datas.size(), KeyOf());
    written = datas.size() - 1;
    appended = true;
  }
  // Comes last so that a listener reading the store sees the new value.
  Announce(written, appended);
}

void NarrativeDataBase::SetData(const std::string& key, int value) {
  Write(key, "Int32", NarrativeValueText(value));
}
void NarrativeDataBase::SetData(const std::string& key, float value) {
  Write(key, "Single", NarrativeValueText(value));
}
void NarrativeDataBase::SetData(const std::string& key, bool value) {
  Write(key, "Boolean", NarrativeValueText(value));
}
void NarrativeDataBase::SetData(const std::string& key, const std::string& value) {
  Write(key, "String", value);
}

namespace {

// One entry of the saved form, as the list's writer gives it; `valueAt` gets the place of the quoted value.
void AppendEntry(std::string& out, const NarrativeData& d, size_t& valueAt, size_t& valueSize) {
  out += R"({"key":)";
  // dump adds the quotes and escapes, and throws for text that is not UTF-8; Announce catches
  // that.
  out += engine::Json(d.key).dump();
  out += R"(,"type":)";
  out += engine::Json(d.type).dump();
  out += R"(,"value":)";
  std::string value = engine::Json(d.value).dump();
  // The place counts from the start of the whole text. For a first entry with key "a", type
  // "Int32" and value "5", it is 35 and the size is 3, quotes included.
  valueAt = out.size();
  valueSize = value.size();
  out += value;
  out += '}';
}

}  // namespace

void NarrativeDataBase::BuildSavedText() {
  // Stays false until the text is complete, so a throw midway cannot leave half a text marked as
  // usable.
  saved_.valid = false;
  saved_.text = "[";
  saved_.valueAt.resize(datas.size());
  saved_.valueSize.resize(datas.size());
  for (size_t i = 0; i < datas.size(); ++i) {
    if (i) saved_.text += ',';
    AppendEntry(saved_.text, datas[i], saved_.valueAt[i], saved_.valueSize[i]);
  }
  saved_.text += ']';
  saved_.valid = true;
}

void NarrativeDataBase::Announce(std::optional<size_t> written, bool appended) {
  // With no listeners the text is dropped to free its memory, unless an outer announcement is
  // still handing it out by reference.
  if (OndatasChanged.empty()) {
    // Nobody keeps the text in step meanwhile.
    if (!announcing_) saved_ = SavedText{};
    saved_.valid = false;
    return;
  }
  if (announcing_) {
    // A listener changed the list: the text the others still hold stays as it was.
    saved_.valid = false;
    // Nested listeners get a fresh temporary text. The invalid mark makes the next outer write
    // build the kept text anew.
    OndatasChanged(ToJson());
    return;
  }
  try {
    if (!saved_.valid || !written) {
      BuildSavedText();
    } else if (appended) {
      size_t at = 0, size = 0;
      saved_.text.pop_back();  // the closing bracket
      // The first entry of an empty list follows the opening bracket directly and takes no comma.
      if (*written > 0) saved_.text += ',';
      AppendEntry(saved_.text, datas[*written], at, size);
      saved_.text += ']';
      saved_.valueAt.push_back(at);
      saved_.valueSize.push_back(size);
    } else {
      std::string value = engine::Json(datas[*written].value).dump();
      size_t& size = saved_.valueSize[*written];
      // Only the value is replaced, since a write never alters the key or type of an existing
      // entry.
      saved_.text.replace(saved_.valueAt[*written], size, value);
      if (value.size() != size) {
        // Rare: a value of another length moves the entries after it.
        size_t grown = value.size() - size;  // wraps when shorter, which the additions undo
        // Going from "9" to "10", the quoted size grows from 3 to 4 and each later place moves up
        // by 1. Going back, `grown` wraps and the same addition moves them down by 1.
        for (size_t i = *written + 1; i < saved_.valueAt.size(); ++i) saved_.valueAt[i] += grown;
        size = value.size();
      }
    }
  } catch (const nlohmann::json::exception&) {
    // A text that is not UTF-8: the list's own writer says so, as for a save.
    saved_ = SavedText{};
    announcing_ = true;
    OndatasChanged(ToJson());
    announcing_ = false;
    return;
  }
  announcing_ = true;
  try {
    OndatasChanged(saved_.text);
  } catch (...) {
    // Left set, the flag would make later writes look nested, and they would serialise the whole
    // list each time.
    announcing_ = false;
    throw;
  }
  announcing_ = false;
}

void NarrativeDataBase::Changed() {
  // No entry is named, so listeners get a text built from the whole list; OnDataCleared follows,
  // even when no entry was removed.
  Announce(std::nullopt, false);
  OnDataCleared();
}

void NarrativeDataBase::ClearData(std::string_view key) {
  // Removes duplicates of the key too. Later entries shift down, which is why the index is rebuilt
  // and not patched.
  std::erase_if(datas, [&](const NarrativeData& d) { return d.key == key; });
  Reindex();
  saved_.valid = false;
  Changed();
}

void NarrativeDataBase::ClearAllData() {
  datas.clear();
  index_.Clear();
  saved_.valid = false;
  Changed();
}

void NarrativeDataBase::InitData(std::string_view dataJson) {
  if (engine::IsBlank(dataJson)) return;
  try {
    std::optional<std::vector<NarrativeData>> list =
        JsonUtil::FromJson<std::vector<NarrativeData>>(Trim(dataJson));
    if (!list) return;  // the text "null" holds no list
    // Reached only after the whole text has parsed, so a parse error leaves the old list and index
    // untouched.
    datas = std::move(*list);
    Reindex();
    saved_.valid = false;
  } catch (const engine::ContentError& e) {
    // A damaged slot text must not cost the variables the game already has.
    engine::LogWarning(std::string("story variables: the saved list does not read (") + e.what() +
                       "); the variables are kept as they were");
  }
}

void NarrativeDataBase::InitData(const std::vector<NarrativeData>* list) {
  if (!list) return;
  datas = *list;
  Reindex();
  saved_.valid = false;
}

std::string NarrativeDataBase::ToJson() const {
  try {
    return JsonUtil::ToJson(datas);
  } catch (const engine::ContentError& e) {
    engine::LogWarning(std::string("story variables: ") + e.what());
    return "[]";
  }
}
