// The scene's meta-dialogue player: plays named dialogues line by line in the scene's text box, running the
// command and jump lines instead of showing them.
#pragma once

#include <string>
#include <vector>

#include "engine/events/bound.h"
#include "engine/events/delegate.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "story/dialogue/Dialogue.h"
#include "story/dialogue/DialogueUIBehaviour.h"
#include "story/dialogue/SemanticProcessor.h"

class MetaDialogueManager final : public engine::Behaviour {
  ENGINE_TYPE(MetaDialogueManager, engine::Behaviour)
 public:
  MetaDialogueManager();

  engine::Ref<DialogueUIBehaviour> _Speak;  // found in the scene on first use
  std::vector<engine::Ref<Dialogue>> Dialogues;
  bool hasComplete = false;
  engine::Ref<Dialogue> NowPlayDialogue;
  SemanticProcessor Processor;
  std::string StartNode;
  float WaitStartTime = 1;
  engine::BoundEvent OnDialogueTruncatedEvent;
  engine::Multicast<Dialogue*> onDialogueFinish, onDialoguePlay, onDialogueTruncated;

  // The cached manager, else the scene's; nothing when the scene has none (never created).
  static MetaDialogueManager* Instance();

  // The first entry of Dialogues named exactly `DialogueName`; nothing when none.
  void PlayDialogue(const std::string& DialogueName);
  void PlayDialogue(Dialogue* dialogue);
  // PlayDialogue(nodeName) after `time` seconds of real time.
  void WaitPlayDialogue(const std::string& nodeName, float time);
  void StopNowDialogue();
  void SentenceComplete() { hasComplete = true; }

  // A one-shot delay, in game time, before the next line played.
  float dialogueWaitTime() const { return dialogueWaitTime_; }
  void dialogueWaitTime(float value) { dialogueWaitTime_ = value; }

  // Whether a dialogue routine is running right now.
  bool IsRoutineRunning() const { return routine_.running(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void ForgetDialogue(Dialogue* finished);
  DialogueUIBehaviour* Speaker();
  engine::Routine PlayRoutine(Dialogue* dialogue);
  engine::Routine WaitPlayRoutine(std::string nodeName, float time);

  engine::RoutineHandle routine_;
  float dialogueWaitTime_ = 0;
};
