/*
 * Keeps the state of the budget game: the spend, the carousel position and whether the cheat was
 * used. Arrows move through ShowObject, and clicks on objects arrive in SelectChanged, which
 * checks the budget and animates the choice. FireEnding turns the chosen names into a key for the
 * table read in Awake and announces the result. Screens follow along through events, so totals and
 * flags are brought up to date before the events they read them in.
 */
#include "extras/prison/PrisonGameLogic.h"

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/platform/platform.h"

void PrisonGameLogic::Awake() {
  for (const engine::Ref<PrisonObject>& ref : ObjectList)
    if (PrisonObject* o = ref.get()) {
      // Each object needs its way back to this logic before it can be clicked. All start hidden,
      // and OnEnable then shows one.
      o->Init(this);
      o->object().SetActive(false);
    }
  InitEndings();
}

void PrisonGameLogic::OnEnable() {
  // With no objects there is nothing to show (and no index to draw).
  if (ObjectList.empty()) return;
  currentIndex = engine::Random::Get().Range(0, int(ObjectList.size()));
  ShowObject(currentIndex);
}

void PrisonGameLogic::InitEndings() {
  // Cleared first, so without a table the map is empty and every set gets the default ending.
  endingCompare.clear();
  if (engine::TextAsset* table = endingAsset.get())
    endingCompare = ReadPrisonEndings(table->text, "the prison's ending table " + table->path());
}

int PrisonGameLogic::FindNextObjectIndex(int dir) const {
  const int n = int(ObjectList.size());
  if (n == 0) return currentIndex;
  auto chosen = [&](int i) {
    PrisonObject* o = ObjectList[size_t(i)].get();
    return o && o->Selected();
  };
  // Walks round the list past chosen objects: with four of them, left from 0 gives 3 and right
  // from 3 gives 0. If all the others are chosen, the walk comes back to currentIndex and stops
  // there. This relies on steps of 1 or -1, which miss no slot.
  int i = currentIndex;
  do {
    i += dir;
    if (i < 0) i = n - 1;
    i %= n;
  } while (chosen(i) && i != currentIndex);
  return i;
}

void PrisonGameLogic::ShowObject(int id) {
  if (ObjectList.empty()) return;
  currentIndex = id;
  for (int i = 0; i < int(ObjectList.size()); ++i) {
    PrisonObject* o = ObjectList[size_t(i)].get();
    // Chosen objects keep their own visibility, so they stay in view while the carousel turns.
    if (!o || o->Selected()) continue;
    o->object().SetActive(i == id);
    if (i == id) engine::Report("prison", "shows " + o->ObjName());
  }
}

void PrisonGameLogic::NextRight() { ShowObject(FindNextObjectIndex(1)); }
void PrisonGameLogic::NextLeft() { ShowObject(FindNextObjectIndex(-1)); }

void PrisonGameLogic::SelectChanged(PrisonObject* prisonObject) {
  if (!prisonObject) return;
  PrisonObject& o = *prisonObject;
  // Added in 64 bits: a price near the top of its range must not wrap into the budget.
  if (!o.Selected() && uint64_t(currentSpend) + o.Cost() > cost) return;
  // The flag flips after the budget check, and everything below reads the new state. With a budget
  // of 10 and 7 spent, a price of 3 passes and a price of 4 is refused. Dropping is not checked,
  // so it works even when the spend is over the budget.
  o.SetSelected(!o.Selected());
  if (o.Selected())
    currentSpend += o.Cost();
  else
    currentSpend -= o.Cost();
  engine::Report("prison", (o.Selected() ? "chose " : "dropped ") + o.ObjName());
  engine::Report("prison", "spent " + std::to_string(currentSpend) + "/" + std::to_string(cost));
  OnSpend.Invoke();
  // The scaling lasts several frames and the object may be gone by its end, so the callbacks hold
  // a Ref and look it up again instead of keeping the pointer.
  engine::Ref<PrisonObject> ref(&o);
  if (o.Selected()) {
    o.SelectedEvent.Invoke();
    o.ScaleObject(o.OriginScale() * o.scaleMultiplier, [ref] {
      if (PrisonObject* p = ref.get()) p->object().SetActive(true);
    });
  } else {
    o.UnSelectedEvent.Invoke();
    // The object is hidden in the callback, as hiding it right away would cut the shrinking short.
    o.ScaleObject(o.OriginScale(), [ref] {
      if (PrisonObject* p = ref.get()) p->object().SetActive(false);
    });
  }
}

std::vector<PrisonObject*> PrisonGameLogic::GetSelectedObject() const {
  std::vector<PrisonObject*> out;
  for (const engine::Ref<PrisonObject>& ref : ObjectList)
    if (PrisonObject* o = ref.get(); o && o->Selected()) out.push_back(o);
  return out;
}

void PrisonGameLogic::FireEnding() {
  std::vector<std::string> names;
  for (PrisonObject* o : GetSelectedObject()) names.push_back(o->ObjName());
  // Stays empty when the set is not in the table; the ending is then still fired, and the screen
  // puts in its fallback text.
  PrisonGameEnding ending;
  if (auto it = endingCompare.find(PrisonEndingKeyOf(std::move(names))); it != endingCompare.end())
    ending = it->second;
  if (isCheated)
    OnCheatEnding.Invoke();
  else
    OnEndingFired.Invoke(ending);
}

void PrisonGameLogic::ResetGame() {
  // The budget and isCheated are left as they are, so a cheated game still leads to the finish
  // panel after a reset.
  currentSpend = 0;
  for (const engine::Ref<PrisonObject>& ref : ObjectList)
    if (PrisonObject* o = ref.get()) {
      o->SetSelected(false);
      o->UnSelectedEvent.Invoke();
      o->ResetObject();
    }
  engine::Report("prison", "reset");
  // Comes last, so listeners find the spend at zero and the objects already put back.
  OnGameReset.Invoke();
}

void PrisonGameLogic::CheatGame(int newCost) {
  // A budget below nothing means nothing to spend.
  cost = newCost > 0 ? uint32_t(newCost) : 0u;
  engine::Report("prison", "budget " + std::to_string(cost));
  // Nothing was spent, but this event is what makes the panel redraw the remaining budget.
  OnSpend.Invoke();
  isCheated = true;
}

void PrisonGameLogic::Reflect(engine::Archive& a) {
  // Only authored settings and events are listed; spend, position and the cheat flag live for the
  // session.
  engine::Behaviour::Reflect(a);
  a("cost", cost);
  a("endingAsset", endingAsset);
  a("ObjectList", ObjectList);
  a("OnSpend", OnSpend);
  a("OnGameReset", OnGameReset);
  a("OnCheatEnding", OnCheatEnding);
  a("OnEndingFired", OnEndingFired);
}
