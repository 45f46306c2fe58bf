/*
 * Registers the play HUD types, and names the message panel methods that content can call.
 */
#include "interface/hud/Register.h"

#include "engine/core/type.h"
#include "interface/hud/ControlUIForm.h"
#include "interface/hud/MessageUIForm.h"
#include "interface/hud/NotifyUI.h"

void RegisterHudTypes() {
  using engine::Types;
  Types::Register<ControlUIForm>();
  Types::Register<MessageUIForm>();
  Types::Register<NotifyUI>();
  // Content binds to these strings, so they must stay the same if a method is renamed.
  Types::Method<MessageUIForm>("ShowPanel", &MessageUIForm::ShowPanel);
  Types::Method<MessageUIForm>("HidePanel", &MessageUIForm::HidePanel);
  Types::Method<MessageUIForm>("NextMessage", &MessageUIForm::NextMessage);
  Types::Method<MessageUIForm>("WaitToHidePanel", &MessageUIForm::WaitToHidePanel);
}
