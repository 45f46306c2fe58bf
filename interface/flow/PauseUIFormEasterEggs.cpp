/*
 * Counts clicks on the pause title through a list of lines, then turns the title into a jumping
 * target. A click shows the line at index and blocks further clicks for a moment; EndBlock lifts
 * the block and, after the last line, restores the original text, stores the flag and makes the
 * first jump. From then on, and in later sessions that load the flag, a click goes straight to
 * MoveToRandomPos.
 */
#include "interface/flow/PauseUIFormEasterEggs.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "framework/services/Reports.h"

void PauseUIFormEasterEggs::Awake() {
  if (engine::Text* label = pauseDialogueText.get()) {
    // Taken before any click can replace the text, since EndBlock puts this string back after the
    // last line.
    originDialogueText = label->text();
    if (auto* rect = label->GetComponent<engine::RectTransform>()) lastPos = rect->anchoredPosition();
  }
  const char* key = Constant::EasterEggs::PauseTitle_DialogueFirstPhaseTriggeredKey;
  if (SaveComponent* save = GameEntry::Save(); save && save->HasKey(key))
    firstPhaseDialoguesTriggered = save->Load<bool>(key);
}

void PauseUIFormEasterEggs::PauseDialogueTextClicked() {
  if (!enableClickDialogueText) return;
  if (firstPhaseDialoguesTriggered) {
    MoveToRandomPos();
    return;
  }
  // Keeps index inside the list below; with an empty list a click changes nothing.
  if (AllShown()) return;
  if (engine::Text* label = pauseDialogueText.get())
    label->SetText(firstPhasePauseTitleDialogues[size_t(index)]);
  // Advanced before the wait, so EndBlock can tell that the last line was shown: with three lines
  // the third click makes index 3, and 3 >= 3 ends the phase once the block is over.
  ++index;
  enableClickDialogueText = false;
  blocking_ = true;
  block_ = StartRoutine(BlockClicks());
}

engine::Routine PauseUIFormEasterEggs::BlockClicks() {
  co_await engine::WaitRealSeconds(kClickBlockSeconds);
  // OnDisable may have ended this block already, in which case blocking_ is false and there is
  // nothing left to do.
  if (blocking_) EndBlock();
}

void PauseUIFormEasterEggs::OnDisable() {
  // Closing the menu ends the wait early; otherwise the title would stay deaf to clicks for good.
  if (blocking_) EndBlock();
}

void PauseUIFormEasterEggs::EndBlock() {
  blocking_ = false;
  enableClickDialogueText = true;
  // More lines to come, or the phase already finished: lifting the block was all that was needed.
  // This also keeps the store and the report below to one run.
  if (!AllShown() || firstPhaseDialoguesTriggered) return;
  if (engine::Text* label = pauseDialogueText.get()) label->SetText(originDialogueText);
  if (SaveComponent* save = GameEntry::Save()) {
    try {
      save->Save<bool>(Constant::EasterEggs::PauseTitle_DialogueFirstPhaseTriggeredKey, true);
    } catch (const std::exception& e) {
      engine::LogError(std::string("pause title: the easter egg cannot be stored: ") + e.what());
    }
  }
  // Set even when storing failed, so the title still jumps for the rest of this session.
  firstPhaseDialoguesTriggered = true;
  MoveToRandomPos();
  if (Reports* reporting = Reports::Instance()) {
    // The date holds only digits, slashes, colons and a space: nothing to escape.
    const std::string properties =
        "{\"TriggeredTime\":\"" + engine::Platform::Get().LocalNow().Format() + "\"}";
    reporting->TrackEvent(Constant::ZentrixReportKey::PauseMenuTitleEasterEggsTriggeredKey, properties);
  }
}

// Picks x and y independently within the box. A centre of (10, 0) and a size of (100, 40) give x
// from -40 to 60 and y from -20 to 20.
void PauseUIFormEasterEggs::MoveToRandomPos() {
  const glm::vec3 lo = randomPosBound.min();
  const glm::vec3 hi = randomPosBound.max();
  engine::Random& random = engine::Random::Get();
  const float x = random.Range(lo.x, hi.x);
  const float y = random.Range(lo.y, hi.y);
  lastPos = glm::vec2(x, y);
  if (engine::Text* label = pauseDialogueText.get())
    if (auto* rect = label->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(lastPos);
}

void PauseUIFormEasterEggs::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("pauseDialogueText", pauseDialogueText);
  a("firstPhasePauseTitleDialogues", firstPhasePauseTitleDialogues);
  a("randomPosBound", randomPosBound);
  a("enableClickDialogueText", enableClickDialogueText);
  a("firstPhaseDialoguesTriggered", firstPhaseDialoguesTriggered);
  a("index", index);
  a("lastPos", lastPos);
  a("originDialogueText", originDialogueText);
}
