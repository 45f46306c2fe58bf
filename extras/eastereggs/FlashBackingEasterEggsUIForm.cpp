/*
 * Plays a timed series of panels while the music is paused. Opening pauses the music and starts
 * the routine; the routine swaps panels, reports each one's words, fires the completion event and
 * closes the form, and closing resumes the music.
 */
#include "extras/eastereggs/FlashBackingEasterEggsUIForm.h"

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/ui/graphic.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"

void FlashBackingInfo::Reflect(engine::Archive& a) {
  a("panel", panel);
  a("delayTime", delayTime);
}

void FlashBackingEasterEggsUIForm::OnOpen() {
  if (AudioComponent* audio = GameEntry::Audio()) audio->PauseAllMusic();
  StopRoutine(showing_);
  showing_ = StartRoutine(Show());
}

void FlashBackingEasterEggsUIForm::OnClose() {
  if (AudioComponent* audio = GameEntry::Audio()) audio->UnPauseAllMusic();
}

// The first non-empty text under the panel is taken and the rest ignored. Line breaks become
// spaces so a report stays on one line: "A\nB" is reported as "A B".
void FlashBackingEasterEggsUIForm::ReportPanel(engine::RectTransform& panel) {
  // Headless runs see each panel by its words, or by its name when it has none.
  for (engine::Text* t : panel.object().GetComponentsInChildren<engine::Text>())
    if (!t->text().empty()) {
      std::string line = t->text();
      for (char& c : line)
        if (c == '\n') c = ' ';
      engine::Report("flashback", line);
      return;
    }
  engine::Report("flashback", panel.object().name);
}

engine::Routine FlashBackingEasterEggsUIForm::Show() {
  co_await engine::EndOfFrame();
  for (size_t i = 0; i < flashBackingInfos.size(); ++i) {
    // The last panel stays up until the form closes.
    if (i > 0)
      if (engine::RectTransform* previous = flashBackingInfos[i - 1].panel.get())
        previous->object().SetActive(false);
    if (engine::RectTransform* panel = flashBackingInfos[i].panel.get()) {
      panel->object().SetActive(true);
      ReportPanel(*panel);
    }
    // An entry without a panel still takes its time. Delays of 2 and 3 bring the completion event
    // after about 5 real seconds; an empty list brings it almost at once.
    co_await engine::WaitRealSeconds(flashBackingInfos[i].delayTime);
  }
  co_await engine::EndOfFrame();
  // The event goes out before Close, so its listeners are called ahead of this routine's own
  // closing of the form.
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(EasterEggs_FlashBackingCompleteEventArgs());
  Close();
}

void FlashBackingEasterEggsUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("flashBackingInfos", flashBackingInfos);
}
