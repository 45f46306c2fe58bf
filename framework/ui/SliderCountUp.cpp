/*
 * Raises a slider by one each frame, testing the reference again after every wait because the bar
 * may be gone by then.
 */
#include "framework/ui/SliderCountUp.h"

engine::Routine SliderCountUp(engine::Ref<engine::Slider> bar, float target) {
  if (!bar) co_return;
  while (bar && bar->value() < target) {
    const float before = bar->value();
    bar->SetValue(before + 1);
    if (bar->value() <= before) break;
    co_await engine::NextFrame();
  }
  // Trims the last whole step: from 0 towards 2.5 the loop reaches 3, then this sets 2.5.
  if (bar) bar->SetValue(target);
}
