// The dialogue box: reveals a story node's text letter by letter with a tick per letter, and offers
// its own next button for a node without options.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/audio/SoundConfig.h"
#include "interface/display/DisplayUI.h"

class DialogueDisplayUI : public DisplayUI {
  ENGINE_TYPE(DialogueDisplayUI, DisplayUI)
 public:
  engine::Ref<engine::Text> dialogueText;
  engine::Ref<engine::Button> nextButton;
  float dialogueInsertTime = 0.1f;  // game seconds per letter
  engine::Ref<SoundConfig> typeSound;

  const engine::TypeInfo& DisplayNodeType() const override { return StoryDisplayNode::StaticType(); }
  void Display(DisplayNode* node) override;
  // The box's next operation: the screen's.
  void OnNextButtonClicked();

  // Creation: the next button is wired and hidden.
  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Reveal(std::string text);

  engine::RoutineHandle displayDialogueCor;
};
