// The prison budget game: a carousel of objects, a budget to spend on them, and the ending the authored
// table gives for the chosen set; a cheat changes the budget and turns every later confirmation into
// the finish panel.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/data/asset.h"
#include "engine/ui/selectable.h"
#include "extras/prison/PrisonEndingTable.h"
#include "extras/prison/PrisonObject.h"

class PrisonGameLogic : public engine::Behaviour {
  ENGINE_TYPE(PrisonGameLogic, engine::Behaviour)
 public:
  uint32_t cost = 0;  // the budget
  engine::Ref<engine::TextAsset> endingAsset;
  std::vector<engine::Ref<PrisonObject>> ObjectList;
  engine::UiEvent<> OnSpend;
  engine::UiEvent<> OnGameReset;
  engine::UiEvent<> OnCheatEnding;
  engine::UiEvent<PrisonGameEnding> OnEndingFired;

  uint32_t Cost() const { return cost; }
  uint32_t CurrentSpend() const { return currentSpend; }
  int CurrentIndex() const { return currentIndex; }
  bool IsCheated() const { return isCheated; }
  bool CanChoose() const { return currentSpend < cost; }
  // What is left to spend; never below zero, also after a cheat cut the budget under the spend.
  uint32_t Remaining() const { return currentSpend < cost ? cost - currentSpend : 0; }
  const std::map<PrisonEndingKey, PrisonGameEnding>& EndingCompare() const { return endingCompare; }

  // The arrows: the next object not chosen, that way round.
  void NextRight();
  void NextLeft();
  // Chooses or drops the object; a choice the budget cannot pay is refused.
  void SelectChanged(PrisonObject* prisonObject);
  void FireEnding();
  void ResetGame();
  // The end of the cheat dialogue: the new budget, and the finish panel from now on.
  void CheatGame(int cost);
  std::vector<PrisonObject*> GetSelectedObject() const;
  int FindNextObjectIndex(int dir) const;
  void ShowObject(int id);
  void InitEndings();

  void Awake() override;
  void OnEnable() override;
  void Reflect(engine::Archive& a) override;

 private:
  std::map<PrisonEndingKey, PrisonGameEnding> endingCompare;
  uint32_t currentSpend = 0;
  int currentIndex = 0;
  bool isCheated = false;
};
