// The meta dialogue's text box: shows one line at a time and reports it shown after its display time.
#pragma once

#include <functional>

#include "engine/routine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "story/dialogue/DialogueUIBehaviour.h"

class MetaDialogueUIForm final : public DialogueUIBehaviour {
  ENGINE_TYPE(MetaDialogueUIForm, DialogueUIBehaviour)
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> dialogueText;
  float letterTime = 0.2f;  // seconds per character when a line has no voice clip

  // The voice clip's length (the clip is not played here), else letterTime per character.
  float DisplayTime(const Sentence& sentence) const;

  void Awake() override;
  void OnComplete() override;
  void OnSpeak(const Sentence& sentence, std::function<void()> onComplete) override;
  void OnStop() override {}  // the box keeps its last line until the next one or the end
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine WaitComplete(float seconds, std::function<void()> onComplete);
  engine::RoutineHandle wait_;
};
