// One option button of the story screen: shows the option's text and pops in when it appears.
#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "story/narrative/NarrativeNode.h"

class StoryUIForm;

class OptionUI : public engine::Button {
  ENGINE_TYPE(OptionUI, engine::Button)
 public:
  float fadeInSpeed = 10.0f;
  engine::Ref<StoryUIForm> ParentUIForm;

  OptionNode* Option() const { return OptionNode_.get(); }  // nothing while the button is hidden
  engine::RectTransform* cachedRect() const { return _cacheTrans.get(); }

  void Init(StoryUIForm* parent);
  // Stores the option, shows its text on the target label, and starts the pop-in from scale 0.
  void UpdateOption(OptionNode* node);
  // Forwards to the screen.
  void MakeOption();

  // Creation: the click takes the option.
  void Awake() override;
  // The pop-in: the scale eases toward 1 while an option is set.
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<engine::RectTransform> _cacheTrans;
  engine::Ref<OptionNode> OptionNode_;
};
