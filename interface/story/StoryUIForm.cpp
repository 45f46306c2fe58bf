/*
 * Carries each story node from the player's notice to the screen and back to the next step. A node
 * change starts a coroutine that gathers the options at once and, at the frame's end, clears
 * CanOperate, hides the old buttons and hands the node to the matching views. A view that finishes
 * calls TryUpdateOptionButton, which sets CanOperate and fills the button pool, button i taking
 * option i. After that a tap or a chosen option moves the story on, and the next node change
 * starts the round again.
 */
#include "interface/story/StoryUIForm.h"

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "interface/display/DisplayUI.h"
#include "interface/story/OptionUI.h"

std::string StoryReportLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Dropping '\r' makes a "\r\n" pair count as one break: "a\r\nb\n\n" becomes "a / b / " plus a
    // second " / ", and the trim below leaves "a / b".
    if (c == '\r') continue;
    if (c == '\n') {
      out += " / ";
      continue;
    }
    out += c;
  }
  while (out.size() >= 3 && out.compare(out.size() - 3, 3, " / ") == 0) out.resize(out.size() - 3);
  return out;
}

void StoryUIForm::Awake() {
  NarrativeManager* player = NarrativeManager::Instance();
  player->OnNarrativeNodeChangeEvent.Add({this, &StoryUIForm::UpdateNarrativeUI});
  // Kept so that OnDestroy unsubscribes from the very player subscribed to here, if it still
  // exists.
  player_ = player;
  for (auto& view : displayUis) {
    DisplayUI* v = view.get();
    if (!v) continue;
    v->ShowDisplayFinishCallBack.Add({this, &StoryUIForm::TryUpdateOptionButton});
    v->ParentUIForm = this;
  }
}

void StoryUIForm::OnDestroy() {
  if (NarrativeManager* player = player_.get())
    player->OnNarrativeNodeChangeEvent.Remove({this, &StoryUIForm::UpdateNarrativeUI});
}

std::vector<OptionNode*> StoryUIForm::CurrentOptionNodes() const {
  // The result keeps the length and order of the stored list, so it can hold null entries that
  // callers have to check for.
  std::vector<OptionNode*> out;
  out.reserve(_currentOptionNodes.size());
  for (auto& o : _currentOptionNodes) out.push_back(o.get());
  return out;
}

void StoryUIForm::UpdateNarrativeUI(DisplayNode* node) {
  // A second node change within the same frame stops the waiting routine, so only the latest node
  // reaches the views.
  if (_updateStoryUICoroutine.running()) StopRoutine(_updateStoryUICoroutine);
  _updateStoryUICoroutine = StartRoutine(UpdateStoryUI(engine::Ref<DisplayNode>(node)));
}

// The node travels as a Ref because the routine outlives the call that started it. If the node is
// gone by the frame's end, the buttons are still hidden and CanOperate cleared, but UpdateDisplay
// leaves the views as they are.
engine::Routine StoryUIForm::UpdateStoryUI(engine::Ref<DisplayNode> node) {
  // Inside the notice: the options are read before the new node's entry effects change anything.
  GatherOptions(node.get());
  if (engine::RectTransform* panel = optionPanel.get())
    panel->object().SetActive(!_currentOptionNodes.empty());
  co_await engine::EndOfFrame();
  // Cleared before the views get the node: a view that finished inside its own Display call would
  // set CanOperate to true, and clearing it afterwards would lock the screen.
  CanOperate = false;
  HideOptionButtons();
  UpdateDisplay(node.get());
}

void StoryUIForm::GatherOptions(DisplayNode* node) {
  _currentOptionNodes.clear();
  if (!node) return;
  NarrativeManager* player = player_.get();
  if (!player) player = NarrativeManager::Instance();
  std::vector<OptionNode*> found = player->GetPortNodesWithCondition<OptionNode>(node, PortDirection::Output)
                                       .value_or(std::vector<OptionNode*>());
  // Options reached through a branch are appended after the directly linked ones, which fixes the
  // order of the buttons and their numbers.
  for (BranchNode* branch : player->GetPortNodesWithCondition<BranchNode>(node, PortDirection::Output)
                                .value_or(std::vector<BranchNode*>()))
    for (NarrativeNode* result : branch->GetResultNodes())
      // Only the direct kinds of option (a story option), as the branch gives them.
      if (result && result->Type().base == &OptionNode::StaticType())
        found.push_back(static_cast<OptionNode*>(result));
  for (OptionNode* option : found) {
    // Both filters run only here. Showing the buttons again later reuses this list, so a condition
    // that changes in the meantime neither adds nor removes an option of the current node.
    if (option->once && option->Triggered()) continue;
    if (!option->CanBeOption()) continue;
    _currentOptionNodes.emplace_back(option);
  }
}

// The buttons stay in the pool for the next node. Passing null first keeps them from going into it
// with the last node's option.
void StoryUIForm::HideOptionButtons() {
  for (auto& button : m_Options)
    if (OptionUI* b = button.get()) {
      b->UpdateOption(nullptr);
      b->object().SetActive(false);
    }
}

void StoryUIForm::UpdateDisplay(DisplayNode* node) {
  if (!node) return;
  // Lets ReportOptions print once for the new node, although TryUpdateOptionButton can run many
  // times for it.
  optionsReported_ = false;
  for (size_t i = 0; i < displayUis.size(); ++i) {
    DisplayUI* view = displayUis[i].get();
    if (!view) continue;
    // Every view is switched off first, even one that showed the last node and matches again. IsA
    // also accepts derived node types, so several views can show the same node.
    view->object().SetActive(false);
    if (!node->Type().IsA(view->DisplayNodeType())) continue;
    view->object().SetActive(true);
    // One view that fails does not keep the others from showing the node.
    world().Guard("Display", view, [&] { view->Display(node); });
  }
  OnDisplayEvent.Invoke();
}

// Runs for each view that finishes and again at a tap, so repeating it must be harmless. The first
// view to finish already sets CanOperate, even if others are still busy.
void StoryUIForm::TryUpdateOptionButton() {
  CanOperate = true;
  if (_currentOptionNodes.empty()) return;
  const size_t count = _currentOptionNodes.size();
  // Makes only the missing buttons: five options with a pool of three create two more. Each gets
  // Init once, when it joins the pool.
  while (m_Options.size() < count) {
    engine::Template* prefab = optionPrefab.get();
    engine::Object* made =
        prefab ? engine::Instantiate(*prefab, optionRoot ? &optionRoot->transform() : nullptr) : nullptr;
    OptionUI* button = made ? made->GetComponent<OptionUI>() : nullptr;
    if (!button) {
      // Without a usable template the pool cannot grow; the buttons that exist still show.
      if (made) world().Destroy(made);
      if (!prefabWarned_)
        engine::LogWarning("StoryUIForm on '" + object().name + "': the option template " +
                           (prefab ? "'" + prefab->path() + "' has no OptionUI" : std::string("is not set")));
      prefabWarned_ = true;
      break;
    }
    button->Init(this);
    m_Options.emplace_back(button);
  }
  for (size_t i = 0; i < m_Options.size(); ++i) {
    OptionUI* button = m_Options[i].get();
    if (!button) continue;
    // With four buttons and two options, buttons 0 and 1 are filled and 2 and 3 hidden. An option
    // whose node is gone reads as null and hides its button as well.
    OptionNode* option = i < count ? _currentOptionNodes[i].get() : nullptr;
    if (option) {
      button->UpdateOption(option);
      button->object().SetActive(true);
    } else {
      button->object().SetActive(false);
    }
  }
  ReportOptions();
}

void StoryUIForm::ReportOptions() {
  if (optionsReported_) return;
  optionsReported_ = true;
  int number = 0;
  for (auto& o : _currentOptionNodes) {
    // Counted before the null check, so an option that is gone leaves a gap in the report instead
    // of renumbering those after it.
    ++number;
    OptionNode* option = o.get();
    if (!option) continue;
    auto* story = engine::Cast<StoryOptionNode>(option);
    engine::Report("option " + std::to_string(number),
                   story ? StoryReportLine(story->optionText) : option->Describe());
  }
}

void StoryUIForm::MakeOption(OptionNode* option) {
  if (!option || !CanOperate) return;
  option->SwitchNextDefaultNode();
}

// While options exist a tap only shows their buttons again, so the story cannot pass a choice
// without one being taken. OnNextEvent follows in both cases, but not for a tap refused by
// CanOperate.
void StoryUIForm::SwitchNextNarrativeNode() {
  if (!CanOperate) return;
  if (!_currentOptionNodes.empty())
    TryUpdateOptionButton();
  else
    NarrativeManager::Instance()->SwitchNextDefaultNode();
  OnNextEvent.Invoke();
}

void StoryUIForm::Show() {
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    group->alpha = 1.0f;
    group->blocksRaycasts = true;
    group->interactable = true;
  }
}

// Only the canvas group changes. The object is not deactivated and stays subscribed to node
// changes while hidden.
void StoryUIForm::Hide() {
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    group->interactable = false;
  }
}

bool StoryUIForm::IsDisplayVisible() const {
  const engine::CanvasGroup* group = canvasGroup.get();
  // The exact comparison works because Show writes exactly 1.0f; a half-faded form counts as not
  // visible.
  return group && group->alpha == 1.0f;
}

// Only the designer's references and events go through the archive. The option list, the button
// pool and CanOperate are rebuilt while the story runs.
void StoryUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("optionPanel", optionPanel);
  a("optionRoot", optionRoot);
  a("optionPrefab", optionPrefab);
  a("displayUis", displayUis);
  a("canvasGroup", canvasGroup);
  a("OnDisplayEvent", OnDisplayEvent);
  a("OnNextEvent", OnNextEvent);
}
