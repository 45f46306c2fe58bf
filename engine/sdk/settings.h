// Identifiers of the two outside SDKs, read from content/settings/sdk.json, overridable by environment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/secret.h"

namespace engine {

struct AdsSettings {
  std::string appId;                                 // "a" + 13 lower-case hex digits
  Secret appKey;                                     // 32 lower-case hex digits
  std::vector<std::string> rewardVideoPlacementIds;  // each "b" + 13 lower-case hex digits; may be empty
  std::string nativePlacementId;                     // "b" + 13 lower-case hex digits
  std::string scenarioId;                            // "f" + 13 lower-case hex digits
  std::string channel;
  std::string subChannel;
};

struct StoreSettings {
  std::string clientId;   // 18 letters and digits
  Secret clientToken;     // 40 letters and digits
  std::string serverUrl;  // https:// address of the game's API server at the store
  int region = 0;
  std::string reportChannel;
  std::string appId;  // the game's application id at the store (digits)
};

struct SdkSettings {
  AdsSettings ads;
  StoreSettings store;
};

// The content path of the settings file.
inline constexpr std::string_view kSdkSettingsFile = "settings/sdk.json";

// Field of the file -> environment variable that overrides it.
struct SdkSettingOverride {
  const char* field;
  const char* variable;
};
const std::vector<SdkSettingOverride>& SdkSettingOverrides();

using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> SystemEnv(const char* name);

// Reads and checks the settings. Bad input throws ContentError naming the file (or variable) and the
// field and the form expected; the message never repeats the value.
SdkSettings ParseSdkSettings(std::string_view text, std::string_view file, const EnvLookup& env = SystemEnv);

// The current world's settings, read once from the content source. Throws ContentError.
const SdkSettings& LoadSdkSettings();
// The same, but a failure is logged once per world and answers nothing.
const SdkSettings* SdkSettingsOrLog();
// Replaces the current world's settings (tests, tools).
void SetSdkSettings(SdkSettings settings);

}  // namespace engine
