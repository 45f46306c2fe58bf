// Shared pieces of the ending screens: video textures, content show/hide, the in-game procedure.
#pragma once

#include <memory>

#include "engine/ui/canvas.h"
#include "engine/ui/sprite.h"
#include "state/overlay/Overlay.h"

class InGameFlow;

namespace endingui {

// Shown: active, opaque, blocking pointer input, interactable; hidden: the reverse.
void SetContentShown(engine::CanvasGroup* group, bool shown);
// The in-game procedure when it is the current one; otherwise nothing (logged with `action`).
InGameFlow* InGame(const char* screen, const char* action);
// True when the card form is showing this very card now (a card that cannot show runs its
// callback at once and never reaches its timed close).
bool CardShowing(const std::shared_ptr<Overlay>& overlay);

}  // namespace endingui
