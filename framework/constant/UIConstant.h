// Form names: the keys of the form table.
#pragma once

namespace Constant {

// The members are plain character pointers, so == between two of them compares addresses; compare
// through std::string or std::string_view to match a form name by its text.
struct UIConstant {
  static constexpr const char* MainMenuKey = "MainMenu";
  static constexpr const char* PauseMenuKey = "PauseMenu";
  static constexpr const char* WallMenuKey = "WallMenu";
  static constexpr const char* UnlockMenuKey = "UnlockMenu";
  static constexpr const char* SettingMenuKey = "SettingMenu";
  static constexpr const char* AboutMenuKey = "AboutMenu";
  static constexpr const char* DeveloperMenuKey = "DeveloperMenu";
  static constexpr const char* LaunchMenuKey = "LaunchMenu";
  static constexpr const char* GuidMenuKey = "GuidMenu";
  static constexpr const char* GameOverMenuKey = "GameOverMenu";
  static constexpr const char* EndingMenuKey = "EndingMenu";
  static constexpr const char* StorySelectorMenuKey = "StorySelectorMenu";
  static constexpr const char* ProgressMenuKey = "ProgressMenu";
  static constexpr const char* ProgressKeepMenuKey = "ProgressKeepMenu";
  static constexpr const char* LoginMenuKey = "LoginMenu";
  static constexpr const char* UserMenuKey = "UserMenu";
  // The one text here that does not end in "Menu", so code must not rely on that ending to
  // recognise a form.
  static constexpr const char* OverlayKey = "OverlayUIForm";
  static constexpr const char* GameCrashMenuKey = "GameCrashMenu";
  // The text puts the words in another order than the member name, so a key cannot be worked out
  // from its member.
  static constexpr const char* EasterEggs_FlashBackingMenuKey = "FlashBackingEasterEggsMenu";
  static constexpr const char* ErrorMenuKey = "ErrorMenu";
};

}  // namespace Constant
