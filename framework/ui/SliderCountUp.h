// A progress bar counted up by one a frame to its value, as the galleries show what was reached.
#pragma once

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/selectable.h"

// Ends at `target`; a bar whose maximum lies below it stops there instead of counting on for ever.
engine::Routine SliderCountUp(engine::Ref<engine::Slider> bar, float target);
