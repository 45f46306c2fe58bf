/*
 * Registers four component types and exposes three methods by text name for bindings. AbilityUI
 * and UnlockUIForm expose none here, since they attach their own button handlers in Awake.
 */
#include "services/unlock/Register.h"

#include "engine/core/type.h"
#include "services/unlock/AbilityUI.h"
#include "services/unlock/AdSolutionController.h"
#include "services/unlock/AdsWatchedUIPanel.h"
#include "services/unlock/UnlockUIForm.h"

void RegisterUnlockTypes() {
  using engine::Types;
  Types::Register<AbilityUI>();
  Types::Register<AdsWatchedUIPanel>();
  Types::Register<UnlockUIForm>();
  Types::Register<AdSolutionController>();
  Types::Method<AdSolutionController>("ShowAd", &AdSolutionController::ShowAd);
  Types::Method<AdSolutionController>("InvokeEvent", &AdSolutionController::InvokeEvent);
  Types::Method<AdsWatchedUIPanel>("Close", &AdsWatchedUIPanel::Close);
}
