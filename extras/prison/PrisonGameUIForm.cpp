/*
 * Redraws the budget panel whenever the game logic reports a change and sends the confirm click
 * back to it. Either kind of ending makes the panel transparent, and a reset brings it back.
 * Nothing about the game is stored here: Refresh reads the totals from the logic each time.
 */
#include "extras/prison/PrisonGameUIForm.h"

#include "engine/data/archive.h"
#include "state/message/MessageSystem.h"

void PrisonGameUIForm::Awake() {
  if (PrisonGameLogic* l = logic.get()) {
    l->OnSpend.Add({this, &PrisonGameUIForm::Refresh});
    l->OnEndingFired.Add({this, &PrisonGameUIForm::HideOnEnding});
    l->OnCheatEnding.Add({this, &PrisonGameUIForm::Hide});
    l->OnGameReset.Add({this, &PrisonGameUIForm::Reset});
  }
  if (engine::Button* b = confirmButton.get()) b->onClick.Add({this, &PrisonGameUIForm::Confirm});
  // Sets the first state, as no spend event has come yet.
  Refresh();
}

void PrisonGameUIForm::OnDestroy() {
  if (PrisonGameLogic* l = logic.get()) {
    l->OnSpend.Remove({this, &PrisonGameUIForm::Refresh});
    l->OnEndingFired.Remove({this, &PrisonGameUIForm::HideOnEnding});
    l->OnCheatEnding.Remove({this, &PrisonGameUIForm::Hide});
    l->OnGameReset.Remove({this, &PrisonGameUIForm::Reset});
  }
  if (engine::Button* b = confirmButton.get()) b->onClick.Remove({this, &PrisonGameUIForm::Confirm});
}

void PrisonGameUIForm::Confirm() {
  if (PrisonGameLogic* l = logic.get()) l->FireEnding();
}

void PrisonGameUIForm::SetAlpha(float alpha) {
  if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = alpha;
}

void PrisonGameUIForm::Reset() {
  SetAlpha(1.0f);
  // Needed here because ResetGame sets the spend to zero without raising OnSpend.
  Refresh();
}

void PrisonGameUIForm::Refresh() {
  PrisonGameLogic* l = logic.get();
  if (!l) return;
  // With a budget of 10, a spend of 7 shows 3 left and the arrows, and a spend of 10 shows the
  // notice and the confirm button. If a cheat cuts the budget to 5 after 7 was spent, both tests
  // fail: 0 is left, and arrows and confirm button stay hidden until the totals change.
  const bool full = l->CurrentSpend() == l->Cost();
  if (full) MessageSystem::PushNotify({engine::Value(std::string("选好了吗？"))});
  if (engine::Text* label = costText.get())
    label->SetText("剩余：" + std::to_string(l->Remaining()) + "积分");
  const bool choosing = l->CurrentSpend() < l->Cost();
  for (engine::Button* arrow : {rightNextButton.get(), leftNextButton.get()})
    if (arrow) arrow->object().SetActive(choosing);
  if (engine::Button* b = confirmButton.get()) b->object().SetActive(full);
}

void PrisonGameUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("logic", logic);
  a("costText", costText);
  a("rightNextButton", rightNextButton);
  a("leftNextButton", leftNextButton);
  a("confirmButton", confirmButton);
  a("canvasGroup", canvasGroup);
}
