// SDK settings: the shipped file's forms, refusals that name file and field but never the value, overrides.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/data/asset.h"
#include "engine/scene/world.h"
#include "engine/sdk/settings.h"

namespace {

std::string ContentDir() { return test_paths::Content(); }

// A file that cannot be opened gives an empty string rather than an error, so the first test
// asserts that the text is not empty.
std::string ShippedText() {
  std::ifstream in(ContentDir() + "/settings/sdk.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The lambda holds its own copy of the map, so the lookup can outlive the argument. An unset name
// gives nullopt while a variable set to "" gives an empty string; the empty placement list below
// depends on that difference.
engine::EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}
// Keeps variables set on the machine running the tests from changing the results.
const engine::EnvLookup kNoEnv = [](const char*) -> std::optional<std::string> { return std::nullopt; };

// The error text of parsing `text`, or "" when it parsed.
std::string ErrorOf(const std::string& text, const engine::EnvLookup& env = kNoEnv) {
  // Only ContentError is turned into text; an exception of another type escapes and fails the
  // test.
  try {
    engine::ParseSdkSettings(text, "settings/sdk.json", env);
    return "";
  } catch (const engine::ContentError& e) {
    return e.what();
  }
}

TEST(SdkSettings, ShippedFileHasTheFormsTheSdksNeed) {
  std::string text = ShippedText();
  ASSERT_FALSE(text.empty()) << "no settings/sdk.json under " << ContentDir();
  engine::SdkSettings s = engine::ParseSdkSettings(text, "settings/sdk.json", kNoEnv);
  EXPECT_EQ(s.ads.appId.size(), 14u);
  // Only the length is compared, so a failing check prints a number and not the key. The token
  // below is handled the same way.
  EXPECT_EQ(s.ads.appKey.Reveal().size(), 32u);
  // ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(s.ads.rewardVideoPlacementIds.size(), 1u);
  EXPECT_EQ(s.ads.rewardVideoPlacementIds[0][0], 'b');
  EXPECT_EQ(s.ads.scenarioId[0], 'f');
  EXPECT_EQ(s.ads.channel, "China");
  EXPECT_EQ(s.ads.subChannel, "China_Vexmora");
  EXPECT_EQ(s.store.clientId.size(), 18u);
  EXPECT_EQ(s.store.clientToken.Reveal().size(), 40u);
  EXPECT_EQ(s.store.region, 0);
  EXPECT_EQ(s.store.reportChannel, "vexmora");
  EXPECT_EQ(s.store.appId, "481570");
}

TEST(SdkSettings, BadFieldsNameFileAndFieldButNeverTheValue) {
  struct Case {
    const char* pointer;   // JSON pointer of the field to spoil
    nlohmann::json value;  // what it becomes (null: removed)
    // Dotted name expected in the message, with an index when a single list entry is wrong, as in
    // ads.rewardVideoPlacementIds[1].
    const char* field;
  };
  // A marker that appears nowhere else, so finding it in a message proves that the value leaked.
  const std::string bad = "ZZsecretZZ";
  // Each row breaks one rule: the app id has the right length but starts with b, the scenario id
  // has 13 characters instead of 14, the channel is only blanks, and the region is a string
  // instead of a number.
  const Case cases[] = {
      {"/ads/appId", "b5e0c1d2b3a4f6", "ads.appId"},
      {"/ads/appKey", bad, "ads.appKey"},
      {"/ads/appKey", "7FA3A03702808A0A27C1307BDFB46409", "ads.appKey"},  // upper case is not the form
      {"/ads/rewardVideoPlacementIds", nlohmann::json::array({"b5e0c1d2b3a4f7", bad}),
       "ads.rewardVideoPlacementIds[1]"},
      {"/ads/rewardVideoPlacementIds", bad, "ads.rewardVideoPlacementIds"},
      {"/ads/nativePlacementId", nullptr, "ads.nativePlacementId"},
      {"/ads/scenarioId", "f5e0c1d2b3a4f", "ads.scenarioId"},
      {"/ads/channel", "  ", "ads.channel"},
      {"/store/clientId", bad, "store.clientId"},
      {"/store/clientToken", bad, "store.clientToken"},
      {"/store/clientToken", "PlaceholderToken00000000000000000000000!", "store.clientToken"},
      {"/store/serverUrl", "http://game-api.example.com", "store.serverUrl"},
      {"/store/region", "0", "store.region"},
      {"/store/appId", "48x570", "store.appId"},
  };
  nlohmann::json shipped = nlohmann::json::parse(ShippedText());
  for (const Case& c : cases) {
    // A fresh copy per row, so the error can come only from the field spoiled in this one.
    nlohmann::json j = shipped;
    nlohmann::json::json_pointer ptr(c.pointer);
    // Removal goes through the parent: for /ads/nativePlacementId, the key nativePlacementId is
    // erased from the object at /ads.
    if (c.value.is_null())
      j[ptr.parent_pointer()].erase(ptr.back());
    else
      j[ptr] = c.value;
    std::string error = ErrorOf(j.dump());
    SCOPED_TRACE(c.pointer);
    EXPECT_NE(error.find("settings/sdk.json"), std::string::npos) << error;
    // The quotes are part of the search, so a longer field name that merely contains this one does
    // not match.
    EXPECT_NE(error.find("\"" + std::string(c.field) + "\""), std::string::npos) << error;
    EXPECT_EQ(error.find(bad), std::string::npos) << error;
    // Searches for the row's own value as well, which makes the message wording matter: the region
    // row forbids the digit 0 anywhere in it, and the channel row forbids two blanks in a row. The
    // array row is covered by the marker check above.
    if (c.value.is_string()) {
      EXPECT_EQ(error.find(c.value.get<std::string>()), std::string::npos) << error;
    }
  }
}

TEST(SdkSettings, MalformedTextDoesNotEchoWhatItRead) {
  std::string text = ShippedText();
  // A bare word in front of a key makes the text invalid JSON right at the marker.
  text.insert(text.find("\"store\""), "ZZsecretZZ ");
  std::string error = ErrorOf(text);
  EXPECT_NE(error.find("settings/sdk.json: not valid JSON"), std::string::npos) << error;
  // The JSON library's own parse errors quote the last text read, so passing its message on would
  // fail here.
  EXPECT_EQ(error.find("ZZsecretZZ"), std::string::npos) << error;
  // Valid JSON of the wrong kind gets a different message from text that cannot be parsed.
  EXPECT_NE(ErrorOf("[1, 2]").find("must hold a JSON object"), std::string::npos);
}

TEST(SdkSettings, EnvironmentOverridesTheFile) {
  // The values come as text and are converted per field: the list is split at commas and trimmed,
  // so the blanks around the second id vanish, and "0" is accepted for the region, although the
  // same string is refused in the file.
  auto s = engine::ParseSdkSettings(ShippedText(), "settings/sdk.json",
                                    Env({{"GAME_STORE_CLIENT_TOKEN", std::string(40, 'Q')},
                                         {"GAME_ADS_REWARD_PLACEMENT_IDS", "b0000000000001, b0000000000002 "},
                                         {"GAME_STORE_REGION", "0"}}));
  EXPECT_EQ(s.store.clientToken.Reveal(), std::string(40, 'Q'));
  EXPECT_EQ(s.ads.rewardVideoPlacementIds, (std::vector<std::string>{"b0000000000001", "b0000000000002"}));
  // An empty list from the environment is allowed: no rewarded video, no failure.
  auto none = engine::ParseSdkSettings(ShippedText(), "settings/sdk.json",
                                       Env({{"GAME_ADS_REWARD_PLACEMENT_IDS", ""}}));
  EXPECT_TRUE(none.ads.rewardVideoPlacementIds.empty());

  std::string error = ErrorOf(ShippedText(), Env({{"GAME_ADS_APP_KEY", "ZZsecretZZ"}}));
  // The message names the variable instead of the file, so the reader knows which source to
  // correct.
  EXPECT_NE(error.find("environment variable GAME_ADS_APP_KEY: field \"ads.appKey\""), std::string::npos)
      << error;
  EXPECT_EQ(error.find("ZZsecretZZ"), std::string::npos);
  EXPECT_NE(ErrorOf(ShippedText(), Env({{"GAME_STORE_REGION", "zero"}})).find("GAME_STORE_REGION"),
            std::string::npos);
}

TEST(SdkSettings, EveryFieldHasItsOwnVariable) {
  std::vector<std::string> vars;
  for (const auto& o : engine::SdkSettingOverrides()) vars.push_back(o.variable);
  std::sort(vars.begin(), vars.end());
  // adjacent_find sees only neighbours, so the sort above is what makes it find every duplicate.
  EXPECT_EQ(std::adjacent_find(vars.begin(), vars.end()), vars.end());
  // A new setting with an override changes this count, so the number must be raised along with it.
  EXPECT_EQ(vars.size(), 13u);
}

TEST(SdkSettings, WorldReadsTheFileOnceAndNamesAMissingOne) {
  engine::World world;
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("sdk_settings_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // An empty folder as the asset source makes the settings file missing. The source is global, so
  // it must be set back before the test ends.
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(dir));
  try {
    engine::LoadSdkSettings();
    // Records a failure but carries on, so the source is still restored and the folder removed.
    ADD_FAILURE() << "a missing file must throw";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("settings/sdk.json: the file is missing"), std::string::npos)
        << e.what();
  }
  {
    engine::LogCapture logs;
    EXPECT_EQ(engine::SdkSettingsOrLog(), nullptr);
    EXPECT_EQ(engine::SdkSettingsOrLog(), nullptr);
    // The throwing call above must not use up the single log line: it is expected in this capture,
    // from the first of the two calls.
    EXPECT_EQ(logs.Count("SDK settings: settings/sdk.json"), 1);  // logged once per world
  }
  // The world is still the same one, so the load below succeeds only if the earlier failure was
  // not remembered as final. This also puts the shipped content back for later tests.
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentDir()));
  const engine::SdkSettings& s = engine::LoadSdkSettings();
  // Comparing addresses shows that the second call returns the settings already held and not a
  // newly parsed copy.
  EXPECT_EQ(&engine::LoadSdkSettings(), &s);
  EXPECT_EQ(s.store.appId, "481570");
  std::filesystem::remove_all(dir);
}

}  // namespace
