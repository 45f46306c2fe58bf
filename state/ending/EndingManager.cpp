/*
 * Keeps the endings reached and announces each completion. During play CompleteEnding is the way
 * in, and it branches on the game-over flag. The list shares its records with the ending assets,
 * so a time stamped here shows on the asset too, while CompleteEndingsRecords makes separate
 * copies for storing.
 */
#include "state/ending/EndingManager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"

std::vector<Ending> EndingManager::CompleteEndingsRecords() const {
  std::vector<Ending> out;
  out.reserve(completeEndings_.size());
  for (const auto& e : completeEndings_)
    if (e) out.push_back(*e);
  return out;
}

void EndingManager::CompleteEnding(const std::shared_ptr<Ending>& ending) {
  if (!ending) return;
  // Set before the notices go out, so a listener that opens a screen in response already finds the
  // new ending here.
  lastCompleteEnding = ending;
  OnGameEndingCompleted.Invoke(ending.get());
  if (ending->isGameOverEnding) {
    OnGameOver.Invoke(ending.get());
    return;
  }
  AddEnding(ending);
  OnGameSucceed.Invoke(ending.get());
}

void EndingManager::AddEnding(const std::shared_ptr<Ending>& ending) {
  if (!ending) return;
  const std::string name = ending->EndingName();
  // The first record wins: with "A" in the list, completing "A" again keeps the original save
  // time.
  for (const auto& reached : completeEndings_)
    if (reached && reached->EndingName() == name) return;
  ending->SetSaveDateTime();
  completeEndings_.push_back(ending);
}

void EndingManager::RemoveEnding(const Ending& ending) {
  const std::string name = ending.EndingName();
  auto it = std::find_if(completeEndings_.begin(), completeEndings_.end(),
                         [&](const std::shared_ptr<Ending>& e) { return e && e->EndingName() == name; });
  if (it != completeEndings_.end()) completeEndings_.erase(it);
}

void EndingManager::InitCompleteEndings(std::optional<std::vector<Ending>> endings) {
  if (endings) {
    std::vector<std::shared_ptr<Ending>> loaded;
    loaded.reserve(endings->size());
    for (Ending& e : *endings) {
      // An empty time passes silently; text that fails to parse is reported, before the move below
      // empties the record. It is kept either way.
      if (!e.saveTime.empty() && !e.SaveTime())
        engine::LogWarning("endings: the stored time '" + e.saveTime + "' of '" + e.endingName +
                           "' cannot be read; it is shown without a date");
      loaded.push_back(std::make_shared<Ending>(std::move(e)));
    }
    completeEndings_ = std::move(loaded);
  }
  // Fired for a null list too, because a caller that got true from LoadCompleteEndings relies on
  // this report.
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(EndingManagerInitSuccessEventArgs{});
}

bool EndingManager::LoadCompleteEndings() {
  SaveComponent* save = GameEntry::Save();
  if (!save || !save->HasKey(Constant::SaveDataConstant::GameEndingsKey)) return false;
  InitCompleteEndings(save->Load<std::vector<Ending>>(Constant::SaveDataConstant::GameEndingsKey));
  return true;
}
