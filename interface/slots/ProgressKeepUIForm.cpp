/*
 * Rebuilds the save rows at each opening, one for each index below MaxSlots, and passes a tapped
 * row's index to the naming panel. The panel does the storing; this form only shows it, aims it
 * and hides it again.
 */
#include "interface/slots/ProgressKeepUIForm.h"

#include "engine/data/archive.h"
#include "framework/progress/SaveSlots.h"
#include "interface/slots/SlotRows.h"

void ProgressKeepUIForm::OnOpen() {
  if (engine::Button* b = closeButton.get()) {
    b->onClick.Remove({this, &ProgressKeepUIForm::OnCloseButtonClick});  // opened again while shown
    b->onClick.Add({this, &ProgressKeepUIForm::OnCloseButtonClick});
  }
  HideDialogue();
  slots::ClearRows(progressUis, [this](ProgressUI& row) {
    row.OnClick.Remove({this, &ProgressKeepUIForm::OnProgressUIClick});
  });
  const SaveSlots* manager = SaveSlots::Instance();
  for (int i = 0; i < manager->MaxSlots(); ++i) {
    ProgressUI* row = slots::MakeRow(progressUIPrefab.get(), root ? &root->transform() : nullptr, size_t(i));
    if (!row) break;
    // With three stored slots and a maximum of five, rows 0 to 2 get their records and rows 3 and
    // 4 a blank Progress.
    const bool stored = size_t(i) < manager->Slots().size();
    row->Init(stored ? manager->Slots()[size_t(i)] : Progress{}, i);
    row->OnClick.Add({this, &ProgressKeepUIForm::OnProgressUIClick});
    progressUis.emplace_back(row);
  }
}

// The rows stay in place; the next OnOpen unhooks and destroys them before making new ones.
void ProgressKeepUIForm::OnClose() {
  if (engine::Button* b = closeButton.get())
    b->onClick.Remove({this, &ProgressKeepUIForm::OnCloseButtonClick});
  HideDialogue();
}

void ProgressKeepUIForm::OnProgressUIClick(int coverIndex) {
  ProgressKeepDialogueForm* dialogue = dialogueForm.get();
  if (!dialogue) return;
  dialogue->object().SetActive(true);
  // Setting the index after activation is enough, since the panel's OnEnable leaves coverIndex
  // alone.
  dialogue->UpdateProgressInfo(coverIndex);
}

void ProgressKeepUIForm::HideDialogue() {
  if (ProgressKeepDialogueForm* dialogue = dialogueForm.get()) dialogue->object().SetActive(false);
}

void ProgressKeepUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("dialogueForm", dialogueForm);
  a("closeButton", closeButton);
  a("root", root);
  a("progressUIPrefab", progressUIPrefab);
}
