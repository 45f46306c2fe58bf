// The endings reached: the last one of this run, the success endings ever reached, and their notices.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/events/delegate.h"
#include "framework/base/Singleton.h"
#include "state/ending/Ending.h"

class EndingManager final : public Singleton<EndingManager> {
 public:
  // The ending reached most recently in this run; nothing until then; never cleared.
  std::shared_ptr<Ending> lastCompleteEnding;
  engine::Multicast<Ending*> OnGameEndingCompleted;
  engine::Multicast<Ending*> OnGameOver;
  engine::Multicast<Ending*> OnGameSucceed;

  // The success endings reached, in the order first reached: the very records of the ending assets
  // reached in this run, and the records read from the store.
  std::vector<std::shared_ptr<Ending>>& CompleteEndings() { return completeEndings_; }
  // The list as it is stored under "GameEndings" (save this, not CompleteEndings()).
  std::vector<Ending> CompleteEndingsRecords() const;

  // Null is ignored. Otherwise: lastCompleteEnding, OnGameEndingCompleted, then for a game over
  // OnGameOver (nothing recorded), for a success AddEnding and OnGameSucceed.
  void CompleteEnding(const std::shared_ptr<Ending>& ending);
  // Records a success ending once per filtered name, stamping its save time; a repeat changes nothing.
  void AddEnding(const std::shared_ptr<Ending>& ending);
  // Removes the reached ending with the same filtered name, if any.
  void RemoveEnding(const Ending& ending);

  // Start-up: the stored list replaces the reached ones unless it is null, then the report
  // EndingManagerInitSuccessEventArgs is fired on the bus.
  void InitCompleteEndings(std::optional<std::vector<Ending>> endings);
  // Start-up step: when the store holds "GameEndings", loads it into InitCompleteEndings and answers
  // true; otherwise answers false and nothing reports (the caller counts this part itself).
  bool LoadCompleteEndings();

 private:
  std::vector<std::shared_ptr<Ending>> completeEndings_;
};
