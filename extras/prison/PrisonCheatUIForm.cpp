/*
 * Steps through a list of dialogue lines, one for each enable of the form or click on the answer
 * button. Awake blanks the form, hooks up the button and hides the form. Later enables and clicks
 * meet in TriggerNextDialogue, which shows the line at dialogueIndex or, past the last one, raises
 * the finish event.
 */
#include "extras/prison/PrisonCheatUIForm.h"

#include "engine/core/report.h"
#include "engine/core/white_space.h"
#include "engine/data/archive.h"
#include "engine/ui/rect_transform.h"

void PrisonCheatAvatarFace::Reflect(engine::Archive& a) {
  a("faceSprite", faceSprite);
  a("offset", offset);
}

void PrisonCheatDialogue::Reflect(engine::Archive& a) {
  a("dialogue", dialogue);
  a("option", option);
  a("face", face);
}

void PrisonCheatUIForm::Awake() {
  if (engine::Text* t = dialogueText.get()) t->SetText("");
  if (engine::Text* t = optionText.get()) t->SetText("");
  if (engine::Button* b = optionButton.get()) {
    b->onClick.Add({this, &PrisonCheatUIForm::OnOptionButtonClick});
    b->object().SetActive(false);
  }
  if (engine::UiImage* face = faceImage.get()) face->object().SetActive(false);
  awake_ = true;
  // The dialogue waits hidden until the scene opens it.
  if (object().activeSelf()) object().SetActive(false);
}

// Until Awake has set awake_, an enable uses up no line. After that, hiding the form and showing
// it again moves on to the next line.
void PrisonCheatUIForm::OnEnable() {
  if (awake_) TriggerNextDialogue();
}

void PrisonCheatUIForm::OnDestroy() {
  if (engine::Button* b = optionButton.get())
    b->onClick.Remove({this, &PrisonCheatUIForm::OnOptionButtonClick});
}

void PrisonCheatUIForm::TriggerNextDialogue() {
  // With two lines the first two calls show 0 and 1. The third raises OnDialogueFinish, and so
  // does each later call, as the index stays at 2.
  if (dialogueIndex < int(dialogues.size())) {
    DisplayDialogue(dialogues[size_t(dialogueIndex)]);
    // Raised before the index moves, so a listener reading DialogueIndex() gets the line now on
    // screen.
    OnDialogueChanged.Invoke();
    ++dialogueIndex;
  } else {
    engine::Report("prison", "cheat done");
    OnDialogueFinish.Invoke();
  }
}

void PrisonCheatUIForm::DisplayDialogue(const PrisonCheatDialogue& dialogue) {
  if (engine::Text* t = dialogueText.get()) t->SetText(dialogue.Dialogue());
  engine::Report("prison", "says " + dialogue.Dialogue());
  // A line with a blank option hides the button, so the next step has to come from another caller
  // or a new enable.
  const bool answer = !engine::IsBlank(dialogue.Option());
  if (engine::Button* b = optionButton.get()) b->object().SetActive(answer);
  if (answer)
    if (engine::Text* t = optionText.get()) t->SetText(dialogue.Option());
  if (engine::UiImage* face = faceImage.get()) {
    engine::Sprite* sprite = dialogue.Face().FaceSprite();
    face->object().SetActive(sprite != nullptr);
    if (sprite) {
      face->SetSprite(sprite);
      if (auto* rect = face->object().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({dialogue.Face().Offset().x, dialogue.Face().Offset().y});
    }
  }
}

void PrisonCheatUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("avatarImage", avatarImage);
  a("faceImage", faceImage);
  a("dialogueText", dialogueText);
  a("optionText", optionText);
  a("optionButton", optionButton);
  a("OnDialogueFinish", OnDialogueFinish);
  a("OnDialogueChanged", OnDialogueChanged);
  a("dialogues", dialogues);
}
