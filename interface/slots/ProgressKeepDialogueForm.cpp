/*
 * Turns a typed name into a stored slot. Enabling the panel clears the field, hides the keep
 * button and starts the clock; the end of an edit starts a delayed check that decides whether the
 * button shows. Pressing it checks the name again, fills a Progress from the running game and
 * hands it to SaveSlots under coverIndex, which the owner sets through UpdateProgressInfo. Keeping
 * and cancelling both deactivate the object, so the next activation starts afresh in OnEnable.
 */
#include "interface/slots/ProgressKeepDialogueForm.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/white_space.h"
#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/text/utf8.h"
#include "framework/base/GameEntry.h"
#include "framework/progress/ProgressPart.h"
#include "framework/progress/SaveSlots.h"
#include "framework/ui/UIComponent.h"
#include "state/message/MessageSystem.h"

namespace {

// Must match the name UIComponent knows the save screen by: the panel holds no reference to that
// form and closes it by name.
constexpr const char* kFormName = "ProgressKeepMenu";

}  // namespace

bool ProgressKeepDialogueForm::IsValidName(std::string_view name) {
  if (engine::IsBlank(name)) return false;
  const std::u32string points = engine::DecodeUtf8(name);
  size_t units = 0;
  // A code point above 0xFFFF takes a surrogate pair in UTF-16, so it counts twice: five emoji of
  // that kind make 10 units and pass, six make 12 and fail.
  for (char32_t c : points) units += c > 0xFFFF ? 2 : 1;
  return units <= kMaxNameLength;
}

// Borrows the formatter of a throwaway Progress, so the clock and a slot's date cannot drift apart
// in format.
std::string ProgressKeepDialogueForm::DateTimeToString(const engine::DateTime& dateTime, int detail) {
  Progress stamp;
  stamp.saveTime = dateTime;
  return stamp.DateTimeToString(detail);
}

// Listeners belong to the object's life, not to each showing: OnEnable runs again at every
// activation and would add them twice. OnDestroy removes the same pairs.
void ProgressKeepDialogueForm::Awake() {
  if (engine::InputField* field = progressNameInputField.get())
    field->onEndEdit.Add({this, &ProgressKeepDialogueForm::ProgressNameEditEndHandler});
  if (engine::Button* b = keepButton.get())
    b->onClick.Add({this, &ProgressKeepDialogueForm::OnKeepButtonClick});
  if (engine::Button* b = cancelButton.get())
    b->onClick.Add({this, &ProgressKeepDialogueForm::OnCancelButtonClick});
}

void ProgressKeepDialogueForm::OnDestroy() {
  if (engine::InputField* field = progressNameInputField.get())
    field->onEndEdit.Remove({this, &ProgressKeepDialogueForm::ProgressNameEditEndHandler});
  if (engine::Button* b = keepButton.get())
    b->onClick.Remove({this, &ProgressKeepDialogueForm::OnKeepButtonClick});
  if (engine::Button* b = cancelButton.get())
    b->onClick.Remove({this, &ProgressKeepDialogueForm::OnCancelButtonClick});
}

void ProgressKeepDialogueForm::OnEnable() {
  if (engine::InputField* field = progressNameInputField.get()) field->SetText("");
  SetKeepVisible(false);
  // Ends a clock left from an earlier activation before the handle is overwritten; otherwise two
  // could write the label.
  StopRoutine(updateTimeCor);
  updateTimeCor = StartRoutine(UpdateTime());
}

engine::Routine ProgressKeepDialogueForm::UpdateTime() {
  while (isActiveAndEnabled()) {
    if (engine::Text* label = timeText.get())
      label->SetText(DateTimeToString(engine::Platform::Get().LocalNow(), 6));
    co_await engine::WaitRealSeconds(1.0);
  }
}

void ProgressKeepDialogueForm::ProgressNameEditEndHandler(std::string value) {
  // A newer edit replaces a check still waiting, so only the last submitted value decides.
  StopRoutine(waitInputFiledEditCor);
  waitInputFiledEditCor = StartRoutine(WaitInputFieldEdit(std::move(value)));
}

engine::Routine ProgressKeepDialogueForm::WaitInputFieldEdit(std::string value) {
  // After the frame, so that a word filter on the same field has had its say.
  co_await engine::EndOfFrame();
  const engine::InputField* field = progressNameInputField.get();
  // Both the submitted value and the field's text one frame end later must pass: if a filter has
  // blanked the field meanwhile, the button stays hidden although the value was valid.
  SetKeepVisible(field && IsValidName(field->text()) && IsValidName(value));
}

void ProgressKeepDialogueForm::SetKeepVisible(bool visible) {
  if (engine::Button* b = keepButton.get()) b->object().SetActive(visible);
}

void ProgressKeepDialogueForm::Hide() { object().SetActive(false); }

void ProgressKeepDialogueForm::OnKeepButtonClick() {
  const engine::InputField* field = progressNameInputField.get();
  const std::string name = field ? field->text() : std::string();
  // The button may be pressed before the end-of-edit check has landed.
  if (!IsValidName(name)) {
    SetKeepVisible(false);
    // The panel stays open with its text, so the name can be corrected.
    return;
  }
  engine::World& w = engine::world();
  Progress slot;
  slot.progressName = name;
  slot.sceneName = w.activeScene() ? w.activeScene()->name() : std::string();
  ProgressParts::CaptureAll(slot);  // each saved subsystem writes its own share
  slot.saveTime = engine::Platform::Get().LocalNow();
  // `slot` is moved from here and must not be read again; the member is what gets stored and what
  // the message formats.
  prepareSavedProgress = std::move(slot);

  // Success only when the store kept it: a slot only in memory is gone at the next launch.
  if (SaveSlots::Instance()->KeepProgress(prepareSavedProgress, coverIndex))
    MessageSystem::PushMessage("进度保存成功\n<color=red><b>" + name + "</b></color>\n" +
                               prepareSavedProgress.DateTimeToString(6));
  else
    engine::LogWarning("save screen: slot " + std::to_string(coverIndex) +
                       " was refused or not kept by the store");
  Hide();
  if (UIComponent* ui = GameEntry::UI()) ui->CloseUIForm(kFormName);
}

void ProgressKeepDialogueForm::OnCancelButtonClick() { Hide(); }

// The routine handles stay out: OnEnable and the edit handler create them while the panel runs.
void ProgressKeepDialogueForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("progressNameInputField", progressNameInputField);
  a("timeText", timeText);
  a("keepButton", keepButton);
  a("cancelButton", cancelButton);
  a("coverIndex", coverIndex);
  a("prepareSavedProgress", prepareSavedProgress);
}
