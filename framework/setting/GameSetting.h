// The player's settings, one record stored under "GameSetting".
#pragma once

#include "engine/data/archive.h"

// Groups the volume, quality level and on/off choices with the defaults used when no record has
// been saved.
struct GameSetting {
  float globalVolume = 1.0f;
  int quality = 0;
  bool useVibration = true;
  bool useBackground = false;
  bool enableAutoPlayStory = true;
  bool enableTextAnimation = true;

  void Reflect(engine::Archive& a) {
    a("globalVolume", globalVolume);
    a("quality", quality);
    a("useVibration", useVibration);
    a("useBackground", useBackground);
    a("enableAutoPlayStory", enableAutoPlayStory);
    a("enableTextAnimation", enableTextAnimation);
  }
  // Compares field by field, with globalVolume compared exactly: 0.3f and 0.30001f make two
  // different settings.
  bool operator==(const GameSetting&) const = default;
};
