/*
 * Types out dialogue in a routine: Display sets the text and starts Reveal, which hides the
 * letters, uncovers one per wait and ends with ShowOption. The next button passes its click to the
 * parent StoryUIForm. Reveal fetches its references anew after each wait, because the objects may
 * be gone by then.
 */
#include "interface/display/DialogueDisplayUI.h"

#include "engine/core/report.h"
#include "engine/scene/world.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "interface/story/StoryUIForm.h"

void DialogueDisplayUI::Awake() {
  DisplayUI::Awake();
  if (engine::Button* button = nextButton.get()) {
    button->onClick.Add({this, &DialogueDisplayUI::OnNextButtonClicked});
    button->object().SetActive(false);
  }
}

void DialogueDisplayUI::OnDestroy() {
  if (engine::Button* button = nextButton.get())
    button->onClick.Remove({this, &DialogueDisplayUI::OnNextButtonClicked});
}

void DialogueDisplayUI::OnNextButtonClicked() {
  if (StoryUIForm* form = ParentUIForm.get()) form->SwitchNextNarrativeNode();
}

void DialogueDisplayUI::Display(DisplayNode* node) {
  auto* story = engine::Cast<StoryDisplayNode>(node);
  if (!story) return;
  std::string text = story->GetStoryText();
  if (engine::Text* label = dialogueText.get()) label->SetText(text);
  // A reveal still running from the previous node would otherwise raise the same letter count
  // alongside the new one.
  if (displayDialogueCor.running()) StopRoutine(displayDialogueCor);
  displayDialogueCor = StartRoutine(Reveal(std::move(text)));
}

engine::Routine DialogueDisplayUI::Reveal(std::string text) {
  // The option count is read after this wait, not while Display is still being called.
  co_await engine::EndOfFrame();
  const double letterWait = DesignerSeconds(dialogueInsertTime);
  // The button appears as the reveal starts, not when it ends.
  if (engine::Button* button = nextButton.get()) button->object().SetActive(ParentOptionCount() == 0);
  if (engine::Text* label = dialogueText.get()) {
    label->SetText(text);
    label->label().SetMaxVisibleCharacters(0);
    engine::Report("dialogue", StoryReportLine(label->label().parsedText()));
  }
  for (;;) {
    engine::Text* label = dialogueText.get();
    // A missing label ends the typing but still leads to ShowOption, so the screen is not left
    // waiting.
    if (!label) break;
    engine::TextLabel& shown = label->label();
    // An empty text ends here at once. Twenty letters at 0.1 take twenty waits, about 2 seconds,
    // as the last letter is waited for too.
    if (shown.maxVisibleCharacters() >= shown.textInfo().characterCount) break;
    shown.SetMaxVisibleCharacters(shown.maxVisibleCharacters() + 1);
    if (SoundConfig* sounds = typeSound.get())
      if (AudioComponent* audio = GameEntry::Audio())
        if (engine::AudioClipAsset* clip = sounds->GetRandomClip()) audio->PlaySound(clip, 1.0f);
    co_await engine::WaitSeconds(letterWait);
  }
  co_await engine::EndOfFrame();
  ShowOption();
}

void DialogueDisplayUI::Reflect(engine::Archive& a) {
  DisplayUI::Reflect(a);
  a("dialogueText", dialogueText);
  a("nextButton", nextButton);
  a("dialogueInsertTime", dialogueInsertTime);
  a("typeSound", typeSound);
}
