// The prison's heads-up panel: what is left of the budget, the arrows while something can still be
// chosen, and the confirm button once the budget is spent.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "extras/prison/PrisonGameLogic.h"

class PrisonGameUIForm : public engine::Behaviour {
  ENGINE_TYPE(PrisonGameUIForm, engine::Behaviour)
 public:
  engine::Ref<PrisonGameLogic> logic;
  engine::Ref<engine::Text> costText;
  engine::Ref<engine::Button> rightNextButton;
  engine::Ref<engine::Button> leftNextButton;
  engine::Ref<engine::Button> confirmButton;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  void Refresh();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void Hide() { SetAlpha(0.0f); }
  void Reset();
  void HideOnEnding(PrisonGameEnding) { Hide(); }
  void SetAlpha(float alpha);
  void Confirm();
};
