/*
 * Runs one dialogue routine at a time and offers each line to the semantic processor before
 * handing it to the text box. PlayDialogue replaces whatever is playing and starts PlayRoutine,
 * which waits on hasComplete until the box reports the line shown. Jump lines come back in through
 * WaitPlayDialogue. A per-world slot holds the manager that Instance returns, filled by Awake or
 * by a scene search and emptied by OnDestroy.
 */
#include "story/dialogue/MetaDialogueManager.h"

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/core/white_space.h"
#include "engine/scene/world.h"

namespace {

struct Slot {
  engine::Ref<MetaDialogueManager> instance;
};

}  // namespace

MetaDialogueManager::MetaDialogueManager() {
  // First subscriber, so every later listener already sees the manager idle.
  onDialogueFinish.Add({this, &MetaDialogueManager::ForgetDialogue});
}

MetaDialogueManager* MetaDialogueManager::Instance() {
  engine::World& w = engine::World::current();
  Slot& slot = w.Static<Slot>();
  if (MetaDialogueManager* live = slot.instance.get()) return live;
  slot.instance = w.FindFirst<MetaDialogueManager>();
  return slot.instance.get();
}

void MetaDialogueManager::Awake() {
  Slot& slot = world().Static<Slot>();
  // The first manager to wake keeps the slot; a second one leaves it alone here and in OnDestroy.
  if (!slot.instance.get()) slot.instance = this;
}

void MetaDialogueManager::Start() {
  if (engine::IsBlank(StartNode)) return;
  WaitPlayDialogue(StartNode, WaitStartTime);
}

void MetaDialogueManager::OnDestroy() {
  Slot& slot = world().Static<Slot>();
  if (slot.instance.get() == this) slot.instance = nullptr;
}

void MetaDialogueManager::ForgetDialogue(Dialogue*) { NowPlayDialogue = nullptr; }

DialogueUIBehaviour* MetaDialogueManager::Speaker() {
  if (!_Speak.get()) _Speak = world().FindFirst<DialogueUIBehaviour>();
  return _Speak.get();
}

void MetaDialogueManager::PlayDialogue(const std::string& DialogueName) {
  for (auto& d : Dialogues)
    if (d.get() && d->name == DialogueName) {
      PlayDialogue(d.get());
      return;
    }
}

void MetaDialogueManager::PlayDialogue(Dialogue* dialogue) {
  if (!dialogue) return;
  if (Dialogue* current = NowPlayDialogue.get()) {
    // The truncation events fire while the old dialogue is still NowPlayDialogue; StopNowDialogue
    // clears it after them.
    OnDialogueTruncatedEvent.Invoke();
    onDialogueTruncated.Invoke(current);
    StopNowDialogue();
  }
  NowPlayDialogue = dialogue;
  onDialoguePlay.Invoke(dialogue);
  // The old routine's finish notice never comes.
  if (routine_.running()) StopRoutine(routine_);
  routine_ = StartRoutine(PlayRoutine(dialogue));
}

// The handle is not kept, so playing another dialogue in the meantime does not cancel the wait.
void MetaDialogueManager::WaitPlayDialogue(const std::string& nodeName, float time) {
  StartRoutine(WaitPlayRoutine(nodeName, time));
}

void MetaDialogueManager::StopNowDialogue() {
  NowPlayDialogue = nullptr;
  if (DialogueUIBehaviour* view = Speaker()) view->OnStop();
}

engine::Routine MetaDialogueManager::WaitPlayRoutine(std::string nodeName, float time) {
  co_await engine::WaitRealSeconds(time);
  PlayDialogue(nodeName);
}

engine::Routine MetaDialogueManager::PlayRoutine(Dialogue* dialogue) {
  if (dialogue->_sentences.empty()) co_return;  // stays current until the next play
  for (size_t i = 0; i < dialogue->_sentences.size(); ++i) {
    // Cleared before OnSpeak, so a box that calls back at once is not missed.
    hasComplete = false;
    if (dialogueWaitTime_ > 0) {
      co_await engine::WaitSeconds(dialogueWaitTime_);
      // Spent once; a Wait command on a later line sets it again.
      dialogueWaitTime_ = 0;
    }
    Sentence line = dialogue->_sentences[i];
    if (!Processor.analyze(line.Text())) {
      engine::Report("dialogue", line.Text());
      if (DialogueUIBehaviour* view = Speaker()) {
        // The box may call back after the manager is gone, so the callback holds a Ref and checks
        // it.
        engine::Ref<MetaDialogueManager> self(this);
        view->OnSpeak(line, [self] {
          if (MetaDialogueManager* live = self.get()) live->SentenceComplete();
        });
        co_await engine::WaitUntil([this] { return hasComplete; });
      } else {
        engine::LogWarning("meta dialogue: no dialogue box in the scene for \"" + line.Text() + "\"");
      }
    }
    // Command lines and lines without a box also pass through here, so a run of them still yields
    // between lines.
    co_await engine::EndOfFrame();
  }
  if (DialogueUIBehaviour* view = Speaker()) view->OnComplete();
  onDialogueFinish.Invoke(dialogue);
}

void MetaDialogueManager::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("Dialogues", Dialogues);
  a("StartNode", StartNode);
  a("WaitStartTime", WaitStartTime);
  a("OnDialogueTruncatedEvent", OnDialogueTruncatedEvent);
}
