// Keeps the settings for the run: loaded at start-up, applied to the engine, written when the settings screen
// closes.
#pragma once

#include "framework/base/Singleton.h"
#include "framework/setting/GameSetting.h"

class SettingManager : public Singleton<SettingManager> {
 public:
  GameSetting setting;
  int LaunchGameCount = 0;  // the launch count kept in memory for the run

  // First part of the start-up barrier: load (or default), apply, report.
  void SettingInit();
  // The only write of the record.
  void SaveSetting();
  // Applies the settings that act on the engine: volume, quality, vibration.
  void Apply() const;
};
