/*
 * Answers a vibration call by checking the switch, then the platform, then the duration, and
 * reports which kind was chosen. The state belongs to the world, so a new world starts enabled
 * again.
 */
#include "framework/setting/Vibration.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

namespace {

struct VibrationState {
  bool enable = true;
  bool looked = false;       // the vibrator service is asked for once
  bool hasVibrator = false;  // the phone's service (Android) was found
};

VibrationState& State() { return engine::world().Static<VibrationState>(); }

}  // namespace

bool& Vibration::enable() { return State().enable; }

void Vibration::Vibrate(int64_t milliseconds) {
  VibrationState& s = State();
  if (!s.enable) return;
  // Looked up on the first call made while enabled; later calls reuse the answer.
  if (!s.looked) {
    s.looked = true;
    s.hasVibrator = engine::Platform::Get().id == engine::platform_id::kAndroid;
  }
  if (milliseconds < 0) {
    engine::LogWarning("vibration: a negative duration (" + std::to_string(milliseconds) + " ms) is ignored");
    return;
  }
  if (s.hasVibrator) {
    engine::LogInfo("vibration: vibrator service, " + std::to_string(milliseconds) + " ms");
    engine::Report("vibrate", std::to_string(milliseconds) + " ms");
  } else {
    // The duration plays no part here: 20 ms and 2000 ms give the same report.
    engine::LogInfo("vibration: handheld vibration");
    engine::Report("vibrate", "handheld");
  }
}
