/*
 * Takes a slot name and writes a snapshot of the running game into the slot numbered coverIndex.
 * Enabling the panel clears the field, hides the keep button and starts the clock; ending an edit
 * schedules a name check that may show the button again. Pressing it checks the name once more,
 * gathers scene, story position, variables, items, traits and missions into one Progress, and
 * hands that to ProgressManager. The panel then hides and the save screen closes, whether or not
 * the slot was accepted.
 */
#include "interface/slots/ProgressKeepDialogueForm.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/text/utf8.h"
#include "framework/asset/AssetManager.h"
#include "framework/base/GameEntry.h"
#include "framework/progress/ProgressManager.h"
#include "framework/ui/UIComponent.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/inventory/InventoryManager.h"
#include "state/message/MessageSystem.h"
#include "state/mission/MissionManager.h"
#include "story/narrative/NarrativeManager.h"
#include "story/narrative/NarrativeNode.h"

namespace {

constexpr const char* kFormName = "ProgressKeepMenu";

// Works on decoded code points, so wide blanks such as the ideographic space 0x3000 count as white
// space along with the ASCII ones.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The authored graph the running copy was made from: same name once "(Clone)" is taken out.
NarrativeGraph* SourceGraph(const NarrativeGraph& copy) {
  std::string name = copy.name;
  static constexpr std::string_view kClone = "(Clone)";
  // The search resumes at the same position because erasing moves the rest of the text left.
  // "Intro(Clone)(Clone)" ends up as "Intro".
  for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at)) name.erase(at, kClone.size());
  AssetManager* registry = AssetManager::Instance();
  AssetCollection* graphs = registry ? registry->GetCollections<NarrativeGraph>() : nullptr;
  if (!graphs) return nullptr;
  // The first graph with a matching name wins, so authored graphs need distinct names to be told
  // apart here.
  for (const auto& ref : graphs->Assets())
    if (auto* g = engine::Cast<NarrativeGraph>(ref.get()); g && g->name == name) return g;
  return nullptr;
}

}  // namespace

bool ProgressKeepDialogueForm::IsValidName(std::string_view name) {
  const std::u32string points = engine::DecodeUtf8(name);
  // An empty name is refused here as well, since all_of is true for an empty range.
  if (std::all_of(points.begin(), points.end(), IsWhiteSpace)) return false;
  size_t units = 0;
  // Code points above 0xFFFF take two UTF-16 units: five emoji of that kind use up all ten, while
  // ten common Chinese characters fit exactly.
  for (char32_t c : points) units += c > 0xFFFF ? 2 : 1;
  return units <= kMaxNameLength;
}

// Borrows a temporary Progress for its formatter, so the clock and the stored slots show dates
// alike.
std::string ProgressKeepDialogueForm::DateTimeToString(const engine::DateTime& dateTime, int detail) {
  Progress stamp;
  stamp.saveTime = dateTime;
  return stamp.DateTimeToString(detail);
}

void ProgressKeepDialogueForm::Awake() {
  if (engine::InputField* field = progressNameInputField.get())
    field->onEndEdit.Add({this, &ProgressKeepDialogueForm::ProgressNameEditEndHandler});
  if (engine::Button* b = keepButton.get()) b->onClick.Add({this, &ProgressKeepDialogueForm::OnKeepButtonClick});
  if (engine::Button* b = cancelButton.get()) b->onClick.Add({this, &ProgressKeepDialogueForm::OnCancelButtonClick});
}

void ProgressKeepDialogueForm::OnDestroy() {
  if (engine::InputField* field = progressNameInputField.get())
    field->onEndEdit.Remove({this, &ProgressKeepDialogueForm::ProgressNameEditEndHandler});
  if (engine::Button* b = keepButton.get()) b->onClick.Remove({this, &ProgressKeepDialogueForm::OnKeepButtonClick});
  if (engine::Button* b = cancelButton.get())
    b->onClick.Remove({this, &ProgressKeepDialogueForm::OnCancelButtonClick});
}

void ProgressKeepDialogueForm::OnEnable() {
  if (engine::InputField* field = progressNameInputField.get()) field->SetText("");
  SetKeepVisible(false);
  // The previous clock loop is stopped first, so that enabling the panel again does not leave two
  // loops writing the label.
  StopRoutine(updateTimeCor);
  updateTimeCor = StartRoutine(UpdateTime());
}

engine::Routine ProgressKeepDialogueForm::UpdateTime() {
  // The loop ends by itself once the panel is no longer active and enabled; OnEnable starts a new
  // one.
  while (isActiveAndEnabled()) {
    if (engine::Text* label = timeText.get()) label->SetText(DateTimeToString(engine::Platform::Get().LocalNow(), 6));
    co_await engine::WaitRealSeconds(1.0);
  }
}

void ProgressKeepDialogueForm::ProgressNameEditEndHandler(std::string value) {
  // A newer edit replaces a check still waiting, so an older value cannot decide the button's
  // state afterwards.
  StopRoutine(waitInputFiledEditCor);
  waitInputFiledEditCor = StartRoutine(WaitInputFieldEdit(std::move(value)));
}

engine::Routine ProgressKeepDialogueForm::WaitInputFieldEdit(std::string value) {
  // After the frame, so that a word filter on the same field has had its say.
  co_await engine::EndOfFrame();
  const engine::InputField* field = progressNameInputField.get();
  // Both texts must pass: the one the edit ended with and the one the field holds now, which may
  // have been altered in between.
  SetKeepVisible(field && IsValidName(field->text()) && IsValidName(value));
}

void ProgressKeepDialogueForm::SetKeepVisible(bool visible) {
  if (engine::Button* b = keepButton.get()) b->object().SetActive(visible);
}

void ProgressKeepDialogueForm::Hide() { object().SetActive(false); }

void ProgressKeepDialogueForm::OnKeepButtonClick() {
  const engine::InputField* field = progressNameInputField.get();
  // The name is read from the field at the moment of the click, not from the value that was
  // checked earlier.
  const std::string name = field ? field->text() : std::string();
  // The button may be pressed before the end-of-edit check has landed.
  if (!IsValidName(name)) {
    SetKeepVisible(false);
    return;
  }
  engine::World& w = engine::world();
  const std::string scene = w.activeScene() ? w.activeScene()->name() : std::string();

  // These stay null or empty when the scene has no narrative player, and the snapshot is made all
  // the same.
  const NarrativeGraph* graph = nullptr;
  const NarrativeNode* node = nullptr;
  std::vector<NarrativeData> variables;
  if (NarrativeManager* player = w.FindFirst<NarrativeManager>()) {
    if (const NarrativeGraph* copy = player->Graph()) {
      graph = SourceGraph(*copy);
      // The snapshot refers to the authored graph, so the running copy's current node is matched
      // to its authored counterpart by guid. With no source graph or no current node, node stays
      // null.
      if (graph && copy->CurrentNode())
        node = engine::Cast<NarrativeNode>(graph->FindNodeByGuid(copy->CurrentNode()->internal_guid));
    }
    // Copies the variables, so the list handed to the snapshot is separate from the live store.
    if (const NarrativeDataBase* store = player->DataBase()) variables = store->datas;
  }
  const CharacteristicManager* traits = w.FindFirst<CharacteristicManager>();
  const MissionManager* missions = w.FindFirst<MissionManager>();
  prepareSavedProgress = Progress::Create(name, scene, graph, node, variables, InventoryManager::Instance()->Package().Items(),
                                          traits ? traits->currentCollection.get() : nullptr,
                                          missions ? &missions->MissionLine() : nullptr, engine::Platform::Get().LocalNow());

  ProgressManager* slots = ProgressManager::Instance();
  slots->KeepProgress(prepareSavedProgress, coverIndex);
  // Success is judged by looking for an equal record in the manager's list after the call; this
  // decides between the player's message and the log warning.
  const bool stored = std::find(slots->SaveProgress.begin(), slots->SaveProgress.end(), prepareSavedProgress) !=
                      slots->SaveProgress.end();
  if (stored)
    MessageSystem::PushMessage("进度保存成功\n<color=red><b>" + name + "</b></color>\n" +
                               prepareSavedProgress.DateTimeToString(6));
  else
    engine::LogWarning("save screen: slot " + std::to_string(coverIndex) + " was refused");
  Hide();
  // Closes the whole save screen by its form name, whereas cancelling only hides this panel.
  if (UIComponent* ui = GameEntry::UI()) ui->CloseUIForm(kFormName);
}

void ProgressKeepDialogueForm::OnCancelButtonClick() { Hide(); }

// The two routine handles are left out, being run-time state that OnEnable and the edit handler
// set.
void ProgressKeepDialogueForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("progressNameInputField", progressNameInputField);
  a("timeText", timeText);
  a("keepButton", keepButton);
  a("cancelButton", cancelButton);
  a("coverIndex", coverIndex);
  a("prepareSavedProgress", prepareSavedProgress);
}
