/*
 * Shows a card by opening the keyed form, checking that it can show one, and passing it the card
 * with the caller's callback. Each failure on the way ends in RunInstead, so the callback is
 * either handed to the form or dealt with at once, not both. The start and end notices are kept
 * per world and shared by all cards.
 */
#include "state/overlay/Overlay.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/ui/UIComponent.h"
#include "state/overlay/OverlayView.h"

// Only these fields come from content; the two code callbacks have to be hooked at run time.
void Overlay::Reflect(engine::Archive& a) {
  a("videoClip", videoClip);
  a("description", description);
  a("overlayTime", overlayTime);
  a("fadeSpeed", fadeSpeed);
  a("loop", loop);
  a("fadeOutOnVideoOver", fadeOutOnVideoOver);
}

void OverlayConfig::ShowThisOverlay() { OverlayHelper::OverLay(overlay); }

void OverlayConfig::Reflect(engine::Archive& a) {
  engine::Asset::Reflect(a);
  // The pointer is public and may have been emptied, yet the archive needs a card to read into or
  // write from.
  if (!overlay) overlay = std::make_shared<::Overlay>();
  a("overlay", *overlay);
}

namespace {

struct OverlayStatics {
  engine::Multicast<Overlay*> onStart;
  engine::Multicast<Overlay*> onEnd;
};
OverlayStatics& Statics() { return engine::World::current().Static<OverlayStatics>(); }

// The card cannot be shown: the caller still gets its callback, so nobody waits on an empty screen.
void RunInstead(const OverlayHelper::Action& callBack, const std::string& why) {
  engine::LogWarning("overlay: " + why + "; the card's callback runs at once");
  // This runs before OverLay returns, so a caller must have its own state ready before it asks for
  // a card.
  if (callBack && callBack.alive()) callBack();
}

}  // namespace

engine::Multicast<Overlay*>& OverlayHelper::OnOverlayStart() { return Statics().onStart; }
engine::Multicast<Overlay*>& OverlayHelper::OnOverlayEnd() { return Statics().onEnd; }

void OverlayHelper::OverLay(const std::shared_ptr<::Overlay>& overlay, Action callBack) {
  const char* key = Constant::UIConstant::OverlayKey;
  if (!overlay) return RunInstead(callBack, "no card was given");
  UIComponent* ui = GameEntry::UI();
  if (!ui) return RunInstead(callBack, "there is no form component");
  if (!ui->OpenUIForm(key))
    return RunInstead(callBack, std::string("the form '") + key + "' cannot be opened");
  // The form is fetched only after opening succeeded; it can still be of another class, which
  // gives null here.
  OverlayView* form = ui->GetUIForm<OverlayView>(key);
  if (!form || !form->alive() || !form->CanShowOverlay()) {
    // An empty full-screen form would only hide the screen below it.
    ui->CloseUIForm(key);
    return RunInstead(callBack, std::string("the form '") + key + "' cannot show a card");
  }
  // The form receives a share of the card, so the card outlives an asset that is destroyed
  // meanwhile.
  form->ShowOverlay(overlay, std::move(callBack));
}

void OverlayHelper::CloseCurrentOverlay() {
  if (UIComponent* ui = GameEntry::UI()) ui->CloseUIForm(Constant::UIConstant::OverlayKey);
}
