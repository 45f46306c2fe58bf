// The in-game story skip button: reports the skip, asks for an advert unless a condition waives it, then
// opens the story selector.
#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/condition/ConditionConfig.h"

class NarrativeManager;

class StorySkipUIForm : public engine::Behaviour {
  ENGINE_TYPE(StorySkipUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::Button> skipButton;
  engine::Ref<ConditionConfig> showPanelConfig;  // whether the panel shows
  engine::Ref<ConditionConfig> skipAdsConfig;    // when it holds, skipping needs no advert
  engine::Ref<engine::RectTransform> panel;      // holds the button
  bool Skiped = false;                           // a restored game: the panel stays hidden

  // The save-slot restore: sets Skiped and hides the panel.
  void MarkSkiped();
  // The selector was left without a choice: the panel shows again as the start check would show it.
  void RestorePanel();

  void OnSkipButtonClick();
  // Opens "StorySelectorMenu" (when the form component exists) and hides the panel.
  void ShowStorySelector();
  // The advert's reward: the selector opens.
  void OnAdsAward();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine StartCheck();
  void OnStoryEnd();
  void HidePanel();
  void ReportSkip();
  // Takes OnAdsAward and its no-reward twin off the advertising controller when one exists (none is made for
  // it).
  void RemoveAwardHandler();

  engine::Ref<NarrativeManager> _storyPlayer;  // whose story end removes this object
};
