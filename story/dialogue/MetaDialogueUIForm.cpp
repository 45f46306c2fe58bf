/*
 * Shows a line by setting the label and making the canvas group opaque, then starts a wait that
 * calls back when the display time is over.
 */
#include "story/dialogue/MetaDialogueUIForm.h"

#include "engine/text/utf8.h"

float MetaDialogueUIForm::DisplayTime(const Sentence& sentence) const {
  if (engine::AudioClipAsset* clip = sentence.Audio()) return float(clip->length());
  // Counts code points, not bytes: at 0.2 per letter "été" stays 0.6 seconds, although it takes
  // five bytes in UTF-8.
  return letterTime * float(engine::CountCodePoints(sentence.Text()));
}

void MetaDialogueUIForm::Awake() {
  if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(0);
}

void MetaDialogueUIForm::OnComplete() {
  if (engine::Text* label = dialogueText.get()) label->SetText("");
  if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(0);
}

void MetaDialogueUIForm::OnSpeak(const Sentence& sentence, std::function<void()> onComplete) {
  if (engine::Text* label = dialogueText.get()) label->SetText(sentence.Text());
  if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(1);
  // Ends the wait of the line before, so its callback cannot mark the new line as complete.
  if (wait_.running()) StopRoutine(wait_);
  wait_ = StartRoutine(WaitComplete(DisplayTime(sentence), std::move(onComplete)));
}

engine::Routine MetaDialogueUIForm::WaitComplete(float seconds, std::function<void()> onComplete) {
  co_await engine::WaitSeconds(seconds);
  if (onComplete) onComplete();
}

void MetaDialogueUIForm::Reflect(engine::Archive& a) {
  DialogueUIBehaviour::Reflect(a);
  a("canvasGroup", canvasGroup);
  a("dialogueText", dialogueText);
  a("letterTime", letterTime);
}
