// The vibration switch the settings set, and the call that makes the device vibrate.
#pragma once

#include <cstdint>

class Vibration {
 public:
  // Whether Vibrate does anything; true until the settings say otherwise. One per world.
  static bool& enable();
  // Vibrates for a duration: through the phone's vibrator service where there is one, else the
  // platform's short handheld vibration. On this build both are stand-ins that report the call.
  static void Vibrate(int64_t milliseconds);
};
