/*
 * Finds or creates the story player, starts and replaces its graph, and passes node changes on. A
 * change in the running copy reaches OnNarrativeNodeChange, which calls the code listeners,
 * beginning with the start and end notice and the headless report added in Awake, and then the
 * designer event. Update frees retired copies and steps the running one.
 */
#include "story/narrative/NarrativeManager.h"

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "story/narrative/HeadlessStory.h"

namespace {

struct Slot {
  engine::Ref<NarrativeManager> instance;
};

// Cuts one trailing "(Clone)" of 7 characters for the log: "Intro(Clone)" has 12, so it is resized
// to 5 and reads "Intro".
std::string AuthoredName(const NarrativeGraph* copy) {
  if (!copy) return "(none)";
  std::string name = copy->name;
  constexpr std::string_view suffix = "(Clone)";
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return name;
}

}  // namespace

NarrativeManager* NarrativeManager::Instance() {
  engine::World& w = engine::World::current();
  Slot& slot = w.Static<Slot>();
  if (NarrativeManager* live = slot.instance.get()) return live;
  NarrativeManager* found = w.FindFirst<NarrativeManager>();
  if (found) {
    found->object().name = "NarrativeManager";
  } else {
    found = w.CreateObject("NarrativeManager")->AddComponent<NarrativeManager>();
  }
  slot.instance = found;
  // Reached only when the slot was empty on entry; a player that Awake has already cached is
  // returned above without this call.
  found->OnInstanceInit();
  return found;
}

void NarrativeManager::Awake() {
  Slot& slot = world().Static<Slot>();
  NarrativeManager* cached = slot.instance.get();
  if (!cached)
    slot.instance = this;
  else if (cached !=
           this)  // another player is the scene's: this object goes, but still clears the shared store
    world().Destroy(&object());
  if (NarrativeDataBase* store = DataBase()) store->ClearAllData();
  // The notice is added before the report, so "started" is printed ahead of the first node's line.
  OnNarrativeNodeChangeEvent.Add({this, &NarrativeManager::OnStartEndNotice});
  OnNarrativeNodeChangeEvent.Add({this, &NarrativeManager::OnReportNode});
}

void NarrativeManager::Update() {
  // A trigger may replace the story while SwitchNode of the old copy is still running and about to
  // read stops_, so an old copy must outlive that call; here, before the step, this player has no
  // switch of its own under way.
  FreeRetiredCopies();
  if (NarrativeGraph* copy = Graph()) copy->Step();
}

void NarrativeManager::AutoInitGraph() {
  if (internalGraph) return;  // a restore or a play came first
  std::string cause;
  try {
    NarrativeBehaviour::AutoInitGraph();
  } catch (const std::exception& e) {
    cause = std::string("it threw on start: ") + e.what();
    engine::LogError("story: " + AuthoredName(Graph()) + " " + cause);
  }
  // A player without a graph is a scene without a story, not a broken one; the reasons a graph plays nothing
  // are logged where they are found.
  if (cause.empty() && graph && !(Graph() && Graph()->CurrentNode()))
    cause = AuthoredName(Graph()) + " plays nothing";
  if (cause.empty()) return;
  OnNarrativeStartFailed.Invoke(cause);
}

void NarrativeManager::OnNarrativeNodeChange(DisplayNode* node) {
  OnNarrativeNodeChangeEvent.Invoke(node);
  OnNarrativeNodeChangedEvent.Invoke();
}

void NarrativeManager::OnStartEndNotice(DisplayNode* node) {
  if (!lastNode) {
    engine::Report("story", AuthoredName(Graph()) + " started");
    OnNarrativeGraphStartEvent.Invoke();
  }
  // Updated before the end event, so a listener that starts another story from it gets a new start
  // notice.
  lastNode = node != nullptr;
  if (!node) {
    engine::Report("story", "ended");
    OnNarrativeGraphEndEvent.Invoke();
  }
}

void NarrativeManager::OnReportNode(DisplayNode* node) { HeadlessStory::NodeChanged(*this, node); }

// Clearing first gives the old node its exit triggers and listeners the end notice before the new
// story starts; SetNarrativeGraph alone only unsubscribes from the old copy. Without an asset the
// call just ends the current story.
void NarrativeManager::PlayNarrative(NarrativeGraph* asset) {
  ClearNarrativeGraph();
  SetNarrativeGraph(asset, nullptr);
}

void NarrativeManager::PlayNarrative(NarrativeGraph* asset, DisplayNode* node) {
  ClearNarrativeGraph();
  SetNarrativeGraph(asset, node);
}

void NarrativeManager::PlayNarrative(NarrativeGraph* asset, int index) {
  ClearNarrativeGraph();
  // The node found here is the asset's own; SetNarrativeGraph swaps it for the copy's node at the
  // same place.
  SetNarrativeGraph(asset, asset ? asset->GetNodeByIndex(index) : nullptr);
}

void NarrativeManager::SwitchNextDefaultNode() {
  NarrativeGraph* copy = Graph();
  if (!copy) return;
  if (DisplayNode* node = copy->CurrentNode()) node->SwitchNextDefaultNode();
}

// Only the designer events are saved; the multicasts and lastNode exist at run time alone.
void NarrativeManager::Reflect(engine::Archive& a) {
  NarrativeBehaviour::Reflect(a);
  a("OnNarrativeGraphStartEvent", OnNarrativeGraphStartEvent);
  a("OnNarrativeGraphEndEvent", OnNarrativeGraphEndEvent);
  a("OnNarrativeNodeChangedEvent", OnNarrativeNodeChangedEvent);
}
