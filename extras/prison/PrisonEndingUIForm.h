// The prison's ending screen: "ten years later" plays, then the ending the chosen set earned (or the
// finish panel after the cheat); going back plays "ten years earlier" and starts the choice again.
#pragma once

#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "extras/prison/PrisonGameLogic.h"

class PrisonEndingUIForm : public engine::Behaviour {
  ENGINE_TYPE(PrisonEndingUIForm, engine::Behaviour)
 public:
  engine::Ref<PrisonGameLogic> logic;
  float fadeSpeed = 10.0f;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::string fallBackDescription = "卧槽？\n没考虑过这种情况\n那就没有结局了";
  engine::Ref<engine::RectTransform> animPanel;
  engine::Ref<engine::RectTransform> endingPanel;
  engine::Ref<engine::RectTransform> finishPanel;
  engine::Ref<engine::Text> descriptionText;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Animator> endingAnim;
  int animTime = 0;  // seconds of real time the animation is given
  std::string PositiveAnimName;
  std::string ReverseAnimName;
  engine::Ref<engine::Text> AnimInfoText;
  std::string PositiveInfo = "十年后";
  std::string ReverseInfo = "十年前";
  engine::UiEvent<> OnEndingAnim;

  const PrisonGameEnding& CurrentEnding() const { return current_Ending; }

  void DisplayEnding(PrisonGameEnding ending);
  void DisplayCheatEnding();
  void UpdateEndingDescription();
  void Back();
  void Fade(int alpha, std::function<void()> callback);
  void PlayAnim(const std::string& animName, bool status, std::function<void()> callback);
  void fadeOut() { Fade(0, nullptr); }

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Play(std::string animName, bool status, std::function<void()> callback);
  engine::Routine Fading(float target, std::function<void()> callback);
  static void Show(engine::RectTransform* panel, bool shown);

  PrisonGameEnding current_Ending;
  engine::RoutineHandle playAnimationCor;
  engine::RoutineHandle fadeCor;
};
