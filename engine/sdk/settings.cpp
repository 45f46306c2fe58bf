/*
 * Turns JSON text and environment overrides into a checked SdkSettings value and keeps one result
 * per world. ParseSdkSettings reads the fields in turn through Reader, which asks the environment
 * lookup first and the JSON tree second, then checks the form of whichever value it got.
 * LoadSdkSettings fetches the text from the content source and stores the parsed value in the
 * world's SettingsSlot. SdkSettingsOrLog wraps that for callers that can go on without settings,
 * and SetSdkSettings fills the same slot directly, with no form checks.
 */
#include "engine/sdk/settings.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/data/asset.h"
#include "engine/scene/world.h"

namespace engine {

// Reader::Env compares these field names exactly with the ones ParseSdkSettings passes in, so a
// renamed field has to change in both places or its override stops applying.
const std::vector<SdkSettingOverride>& SdkSettingOverrides() {
  static const std::vector<SdkSettingOverride> list = {
      {"ads.appId", "GAME_ADS_APP_ID"},
      {"ads.appKey", "GAME_ADS_APP_KEY"},
      {"ads.rewardVideoPlacementIds", "GAME_ADS_REWARD_PLACEMENT_IDS"},
      {"ads.nativePlacementId", "GAME_ADS_NATIVE_PLACEMENT_ID"},
      {"ads.scenarioId", "GAME_ADS_SCENARIO_ID"},
      {"ads.channel", "GAME_ADS_CHANNEL"},
      {"ads.subChannel", "GAME_ADS_SUB_CHANNEL"},
      {"store.clientId", "GAME_STORE_CLIENT_ID"},
      {"store.clientToken", "GAME_STORE_CLIENT_TOKEN"},
      {"store.serverUrl", "GAME_STORE_SERVER_URL"},
      {"store.region", "GAME_STORE_REGION"},
      {"store.reportChannel", "GAME_STORE_REPORT_CHANNEL"},
      {"store.appId", "GAME_STORE_APP_ID"},
  };
  return list;
}

// A variable that is set but empty gives an empty string, not nullopt, so it still takes the place
// of the file's value. The text is copied at once because getenv's buffer may change with the
// environment.
std::optional<std::string> SystemEnv(const char* name) {
  if (const char* v = std::getenv(name)) return std::string(v);
  return std::nullopt;
}

namespace {

using nlohmann::json;

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Fourteen characters are the prefix plus 13 digits. The size test comes first, so v[0] is never
// read from an empty view.
bool PrefixedHex(std::string_view v, char prefix) {
  if (v.size() != 14 || v[0] != prefix) return false;
  for (char c : v.substr(1))
    if (!IsLowerHex(c)) return false;
  return true;
}
bool Hex32(std::string_view v) {
  if (v.size() != 32) return false;
  for (char c : v)
    if (!IsLowerHex(c)) return false;
  return true;
}
bool Alnum(std::string_view v, size_t n) {
  if (v.size() != n) return false;
  for (char c : v)
    if (!IsAlnum(c)) return false;
  return true;
}
// The empty case needs its own test, since the loop alone would accept it.
bool Digits(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}
bool SecureAddress(std::string_view v) {
  constexpr std::string_view scheme = "https://";
  if (v.substr(0, scheme.size()) != scheme || v.size() == scheme.size()) return false;
  for (char c : v)
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\' || c == '<' || c == '>') return false;
  return true;
}
// Returns a view into the caller's characters, so their storage must outlive the result.
std::string_view Trim(std::string_view v) {
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
  return v;
}

// Reads the fields one by one; each failure names where the value came from, never the value.
class Reader {
 public:
  // Root and env are kept as references and the file name as a view, so a Reader must not outlive
  // the call that supplies them.
  Reader(const json& root, std::string_view file, const EnvLookup& env)
      : root_(root), file_(file), env_(env) {}

  // With an override set, the file is not consulted at all, so the field may even be absent there.
  // `where` stays empty for a value from the file, which makes Fail name the file instead of a
  // variable.
  std::string Text(const char* field, bool (*valid)(std::string_view), const char* form) {
    std::string where;
    std::string value;
    if (auto v = Env(field, where)) {
      value = *v;
    } else {
      const json* node = Find(field);
      if (!node) Fail(field, "is missing (" + std::string(form) + ")");
      if (!node->is_string()) Fail(field, "must be a string (" + std::string(form) + ")");
      value = node->get<std::string>();
    }
    if (!valid(value)) Fail(field, "must be " + std::string(form), where);
    return value;
  }

  // A variable holds the list as comma-separated text with the space around entries trimmed, so "
  // x , y" gives "x" and "y". Entries from the file are kept as written. A blank variable or an
  // empty array gives an empty list, which passes.
  std::vector<std::string> List(const char* field, bool (*valid)(std::string_view), const char* form) {
    std::string where;
    std::vector<std::string> out;
    if (auto v = Env(field, where)) {
      std::string_view rest = *v;
      // The loop stops at a blank remainder, so "x,y," gives two entries, while "x,,y" gives an
      // empty middle one that goes on to the form check.
      while (!Trim(rest).empty()) {
        size_t comma = rest.find(',');
        out.emplace_back(Trim(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      }
    } else {
      const json* node = Find(field);
      if (!node) Fail(field, "is missing (a list, each " + std::string(form) + ")");
      if (!node->is_array()) Fail(field, "must be a list (each " + std::string(form) + ")");
      for (const json& e : *node) {
        if (!e.is_string()) Fail(field, "must hold only strings (" + std::string(form) + ")");
        out.push_back(e.get<std::string>());
      }
    }
    // Indices in messages count from 0: a bad second entry is reported as the field name followed
    // by [1].
    for (size_t i = 0; i < out.size(); ++i)
      if (!valid(out[i]))
        Fail(std::string(field) + "[" + std::to_string(i) + "]", "must be " + std::string(form), where);
    return out;
  }

  int Integer(const char* field, const char* form) {
    std::string where;
    if (auto v = Env(field, where)) {
      int n = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      // from_chars stops at the first character it cannot use, so the end has to be compared too:
      // "12x" reads as 12 but is refused. A number beyond int sets ec.
      if (ec != std::errc() || end != v->data() + v->size())
        Fail(field, "must be " + std::string(form), where);
      return n;
    }
    const json* node = Find(field);
    if (!node) Fail(field, "is missing (" + std::string(form) + ")");
    if (!node->is_number_integer()) Fail(field, "must be " + std::string(form));
    // Read wide first: a number beyond int would otherwise wrap into a valid-looking value.
    if (node->is_number_unsigned() ? node->get<uint64_t>() > uint64_t(INT_MAX)
                                   : node->get<int64_t>() < INT_MIN || node->get<int64_t>() > INT_MAX)
      Fail(field, "must be " + std::string(form));
    return node->get<int>();
  }

 private:
  // Sets `where` only when an override is found. An empty lookup function means no overrides.
  std::optional<std::string> Env(const char* field, std::string& where) {
    for (const auto& o : SdkSettingOverrides())
      if (std::string_view(o.field) == field)
        if (auto v = env_ ? env_(o.variable) : std::nullopt) {
          where = o.variable;
          return v;
        }
    return std::nullopt;
  }
  // Walks a dotted path one key at a time: "ads.appId" looks up "ads" in the root, then "appId"
  // inside it. A missing key, or a parent that is not an object, gives nullptr. The pointer refers
  // into root_.
  const json* Find(std::string_view field) const {
    const json* node = &root_;
    while (!field.empty()) {
      size_t dot = field.find('.');
      std::string key(field.substr(0, dot));
      if (!node->is_object()) return nullptr;
      auto it = node->find(key);
      if (it == node->end()) return nullptr;
      node = &*it;
      field = dot == std::string_view::npos ? std::string_view() : field.substr(dot + 1);
    }
    return node;
  }
  // Callers use the node right after their null check, which holds only because this never
  // returns.
  [[noreturn]] void Fail(const std::string& field, const std::string& what,
                         const std::string& variable = {}) const {
    std::string source = variable.empty() ? std::string(file_) : "environment variable " + variable;
    throw ContentError(source + ": field \"" + field + "\" " + what);
  }

  const json& root_;
  std::string_view file_;
  const EnvLookup& env_;
};

bool IsAppId(std::string_view v) { return PrefixedHex(v, 'a'); }
bool IsPlacement(std::string_view v) { return PrefixedHex(Trim(v), 'b'); }
bool IsScenario(std::string_view v) { return PrefixedHex(v, 'f'); }
bool IsClientId(std::string_view v) { return Alnum(v, 18); }
bool IsClientToken(std::string_view v) { return Alnum(v, 40); }
bool NotEmpty(std::string_view v) { return !Trim(v).empty(); }

// `failed` is set by SdkSettingsOrLog alone. LoadSdkSettings ignores it and tries again on each
// call until a value is stored.
struct SettingsSlot {
  std::optional<SdkSettings> value;
  bool failed = false;
};

}  // namespace

SdkSettings ParseSdkSettings(std::string_view text, std::string_view file, const EnvLookup& env) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser's own message quotes the text it read, which may be a credential.
    throw ContentError(std::string(file) + ": not valid JSON (at byte " + std::to_string(e.byte) + ")");
  }
  if (!root.is_object()) throw ContentError(std::string(file) + ": must hold a JSON object");
  // The first bad field throws, so one call reports one problem and no half-filled settings are
  // returned.
  Reader r(root, file, env);
  SdkSettings s;
  s.ads.appId = r.Text("ads.appId", IsAppId, "\"a\" followed by 13 lower-case hex digits");
  s.ads.appKey = Secret(r.Text("ads.appKey", Hex32, "32 lower-case hex digits"));
  s.ads.rewardVideoPlacementIds =
      r.List("ads.rewardVideoPlacementIds", IsPlacement, "\"b\" followed by 13 lower-case hex digits");
  s.ads.nativePlacementId =
      r.Text("ads.nativePlacementId", IsPlacement, "\"b\" followed by 13 lower-case hex digits");
  s.ads.scenarioId = r.Text("ads.scenarioId", IsScenario, "\"f\" followed by 13 lower-case hex digits");
  s.ads.channel = r.Text("ads.channel", NotEmpty, "a non-empty text");
  s.ads.subChannel = r.Text("ads.subChannel", NotEmpty, "a non-empty text");
  s.store.clientId = r.Text("store.clientId", IsClientId, "18 letters and digits");
  s.store.clientToken = Secret(r.Text("store.clientToken", IsClientToken, "40 letters and digits"));
  s.store.serverUrl = r.Text("store.serverUrl", SecureAddress, "an https:// address");
  s.store.region = r.Integer("store.region", "a whole number");
  s.store.reportChannel = r.Text("store.reportChannel", NotEmpty, "a non-empty text");
  s.store.appId = r.Text("store.appId", Digits, "decimal digits");
  return s;
}

// The reference points into the world's slot, so a later SetSdkSettings changes what it shows. The
// slot is filled only after parsing succeeds; a throw leaves it empty.
const SdkSettings& LoadSdkSettings() {
  auto& slot = World::current().Static<SettingsSlot>();
  if (slot.value) return *slot.value;
  const std::string file(kSdkSettingsFile);
  ContentSource* source = Assets::Get().source();
  if (!source) throw ContentError(file + ": no content folder to read it from");
  std::optional<std::string> text = source->Read(file);
  if (!text) throw ContentError(file + ": the file is missing in " + source->Describe());
  slot.value = ParseSdkSettings(*text, file);
  return *slot.value;
}

// A stored value is tested before the failure flag. After one failure later calls return nullptr
// without reading or logging again. Only ContentError is caught; other exceptions pass through.
const SdkSettings* SdkSettingsOrLog() {
  auto& slot = World::current().Static<SettingsSlot>();
  if (slot.value) return &*slot.value;
  if (slot.failed) return nullptr;
  try {
    return &LoadSdkSettings();
  } catch (const ContentError& e) {
    slot.failed = true;
    LogError(std::string("SDK settings: ") + e.what());
    return nullptr;
  }
}

void SetSdkSettings(SdkSettings settings) {
  auto& slot = World::current().Static<SettingsSlot>();
  slot.value = std::move(settings);
  slot.failed = false;
}

}  // namespace engine
