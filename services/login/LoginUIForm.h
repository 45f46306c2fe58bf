// The login screen "LoginMenu": a guest login or a store-account login, and the reaction to their results.
#pragma once

#include "engine/events/bound.h"
#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/event/EventArgs.h"
#include "framework/ui/UIFormBase.h"
#include "services/vexmora/QVDTypes.h"
#include "state/overlay/Overlay.h"

class LoginUIForm : public UIFormBase {
  ENGINE_TYPE(LoginUIForm, UIFormBase)
 public:
  static constexpr const char* kFormName = "LoginMenu";

  engine::Ref<engine::Button> vexmoraLoginButton;  // optional
  engine::Ref<engine::Button> guestLoginButton;    // optional
  engine::Ref<engine::RectTransform> loginPanel;
  float waitCloseTime = 1.0f;  // seconds of real time between a success and the close
  engine::BoundEvent onLoginSuccessEvent;
  engine::BoundEvent onLoginFailEvent;
  engine::BoundEvent onUIFormCloseEvent;     // raised just before the form closes itself
  engine::Ref<OverlayConfig> logingOverlay;  // optional: shown while a login runs

  // Start a login without waiting for it; the result comes back over the bus.
  void VexmoraLogin();
  void GuestLogin();

  void OnLoginSuccessEventHandler(EventArgs& e);
  void OnLoginFailEventHandler(EventArgs& e);

  // Wires the buttons that are present.
  void Awake() override;
  void OnDestroy() override;
  void OnOpen() override;
  void OnClose() override;
  void Reflect(engine::Archive& a) override;

  bool subscribed() const { return subscribed_; }

 private:
  void StartLogin(LoginType type);
  void SetPanelShown(bool shown);
  engine::Routine CloseAfterWait();

  // Opening an already open form runs OnOpen again: one subscription per opening would leave
  // handlers behind after the close.
  bool subscribed_ = false;
};
