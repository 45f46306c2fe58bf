// The framework's constant tables: save keys, scene names, media and pack paths, easter-egg keys, report
// events.
#pragma once

#include <string>
#include <string_view>

namespace Constant {

// Values are stored under the texts, not the member names: a member can be renamed freely, but a
// changed text no longer finds what was saved under the old one.
struct SaveDataConstant {
  static constexpr const char* GameEndingsKey = "GameEndings";
  static constexpr const char* GameArchivesKey = "GameArchives";
  static constexpr const char* GameSceneKey = "GameScene";
  static constexpr const char* GameSettingKey = "GameSetting";
  static constexpr const char* ProgressKey = "Progress";
  static constexpr const char* MaxProgressCountKey = "MaxProgressCount";
  static constexpr const char* AbilityKey = "Abilities";
  static constexpr const char* LaunchGameCountKey = "LaunchGameCount";
  // The success counter has always been stored under this key; saved data is read back under it.
  static constexpr const char* GameSuccessCountKey = "GameFailureCount";
  static constexpr const char* GamePlayedCountKey = "GamePlayedCount";
  static constexpr const char* WatchAdsCountKey = "WatchAdsCount";
};

// The menu title and the pause title have separate first-phase keys, so setting one leaves the
// other as it was.
struct EasterEggs {
  static constexpr const char* MenuTitle_LockedKey = "MenuTitle_Locked";
  static constexpr const char* MenuTitle_DialogueFirstPhaseTriggeredKey =
      "MenuTitle_DialogueFirstPhaseTriggered";
  static constexpr const char* PauseTitle_DialogueFirstPhaseTriggeredKey =
      "PauseTitle_DialogueFirstPhaseTriggered";
};

// The text "MainMenu" is also UIConstant::MainMenuKey; here it names a scene and there a form, so
// a change to one does not carry over to the other.
struct SceneConstant {
  static constexpr const char* GameEntryKey = "GameEntry";
  static constexpr const char* MainMenuKey = "MainMenu";
  static constexpr const char* PandrelTextKey = "Pandrel_Text";
};

struct Resources {
  static std::string GetEndingVideoPath(std::string_view name) {
    // The name is appended as given, with no extension added: "A" gives "Videos/Endings/A", and an
    // empty name gives just the folder. The view becomes a string first because a literal and a
    // string_view cannot be joined with +.
    return "Videos/Endings/" + std::string(name);
  }
  // An image path, whatever the name says.
  static std::string GetImageVideoPath(std::string_view name) {
    return "Images/Endings/" + std::string(name);
  }
};

// The scenes path ends in a slash, so a name can follow it directly; the narrative graph path has
// none.
struct AssetPath {
  static constexpr const char* ScenesAssetBundlePath = "scenes/";
  static constexpr const char* NarrativeGraphAssetBundlePath = "stories/narrativegraph";
};

// The leading # is part of each key and has to be kept wherever the text is repeated.
struct ZentrixReportKey {
  static constexpr const char* SkipStoryKey = "#SkipStory";
  static constexpr const char* ShowAdKey = "#ShowAd";
  static constexpr const char* MainMenuTitleEasterEggsTriggeredKey = "#MainMenuTitleEasterEggsTriggered";
  static constexpr const char* PauseMenuTitleEasterEggsTriggeredKey = "#PauseMenuTitleEasterEggsTriggered";
};

}  // namespace Constant
