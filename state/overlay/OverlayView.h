// The keyed form "OverlayUIForm" as the overlay helper sees it: the screens' layer makes the form.
#pragma once

#include <memory>

#include "framework/ui/UIFormBase.h"
#include "state/overlay/Overlay.h"

class OverlayView : public UIFormBase {
  ENGINE_TYPE(OverlayView, UIFormBase)
 public:
  // Whether the form can show a card at all (an empty full-screen form would only hide the screen).
  virtual bool CanShowOverlay() const = 0;
  // Shows `overlay`; `callback` runs once the card has faded in.
  virtual void ShowOverlay(std::shared_ptr<Overlay> overlay, OverlayHelper::Action callback) = 0;
};
