// The cheat dialogue of the prison: lines with an answer button and a face, one after another; its end
// is where the designer changes the budget.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"

struct PrisonCheatAvatarFace {
  engine::Ref<engine::Sprite> faceSprite;  // may be empty: no face then
  glm::vec3 offset{0.0f};                  // x and y place the face image

  engine::Sprite* FaceSprite() const { return faceSprite.get(); }
  glm::vec3 Offset() const { return offset; }
  void Reflect(engine::Archive& a);
};

struct PrisonCheatDialogue {
  std::string dialogue;
  std::string option;  // the answer button's text; blank hides the button
  PrisonCheatAvatarFace face;

  const std::string& Dialogue() const { return dialogue; }
  const std::string& Option() const { return option; }
  const PrisonCheatAvatarFace& Face() const { return face; }
  void Reflect(engine::Archive& a);
};

class PrisonCheatUIForm : public engine::Behaviour {
  ENGINE_TYPE(PrisonCheatUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::UiImage> avatarImage;
  engine::Ref<engine::UiImage> faceImage;
  engine::Ref<engine::Text> dialogueText;
  engine::Ref<engine::Text> optionText;
  engine::Ref<engine::Button> optionButton;
  engine::UiEvent<> OnDialogueFinish;
  engine::UiEvent<> OnDialogueChanged;
  std::vector<PrisonCheatDialogue> dialogues;

  int DialogueIndex() const { return dialogueIndex; }

  // The next line, or the finish after the last; the index never goes back.
  void TriggerNextDialogue();
  void OnOptionButtonClick() { TriggerNextDialogue(); }
  void DisplayDialogue(const PrisonCheatDialogue& dialogue);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  int dialogueIndex = 0;
  bool awake_ = false;
};
