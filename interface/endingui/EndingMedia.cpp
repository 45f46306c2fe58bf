/*
 * Small helpers for showing screen content, reaching the running play procedure and asking whether
 * an overlay card is visible.
 */
#include "interface/endingui/EndingMedia.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/procedure/GameFlow.h"
#include "framework/ui/UIComponent.h"
#include "interface/overlayui/OverlayUIForm.h"

namespace endingui {

// Object state, opacity and input switch together, so hidden content neither draws nor catches
// clicks.
void SetContentShown(engine::CanvasGroup* group, bool shown) {
  if (!group) return;
  group->object().SetActive(shown);
  group->alpha = shown ? 1.0f : 0.0f;
  group->blocksRaycasts = shown;
  group->interactable = shown;
}

// Returns null after the warning when play is not running, so callers must test the result.
InGameFlow* InGame(const char* screen, const char* action) {
  InGameFlow* logic = InGameFlow::Current();
  if (!logic)
    engine::LogWarning(std::string(screen) + ": cannot " + action + ": play is not the current procedure");
  return logic;
}

bool CardShowing(const std::shared_ptr<Overlay>& overlay) {
  if (!overlay) return false;
  UIComponent* ui = GameEntry::UI();
  if (!ui) return false;
  OverlayUIForm* form = ui->GetUIForm<OverlayUIForm>(Constant::UIConstant::OverlayKey);
  // Compares pointers, not contents: a different Overlay with equal data does not count as
  // showing.
  return form && form->alive() && form->object().activeInHierarchy() && form->CurrentOverlay() == overlay;
}

}  // namespace endingui
