/*
 * Lists the stored slots and closes itself once one has been tapped. The row calls OpenProgress
 * before it raises OnClick, so OnProgressUIClick can already ask SaveSlots for the outcome.
 * Closing has two routes: the ProgressOpenEventArgs event, or the click handler when no slot was
 * opened.
 */
#include "interface/slots/ProgressUIForm.h"

#include "engine/data/archive.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/progress/SaveSlots.h"
#include "interface/slots/SlotRows.h"

void ProgressUIForm::Awake() {
  UIFormBase::Awake();
  if (engine::Button* b = closeButton.get()) b->onClick.Add({this, &ProgressUIForm::OnCloseButtonClick});
}

// Drops the bus subscription as well, because the form may be destroyed without passing through
// OnClose.
void ProgressUIForm::OnDestroy() {
  if (engine::Button* b = closeButton.get()) b->onClick.Remove({this, &ProgressUIForm::OnCloseButtonClick});
  if (EventComponent* bus = GameEntry::Event())
    bus->UnSubscription<ProgressOpenEventArgs>({this, &ProgressUIForm::OnProgressOpen});
}

// The bus is listened to only between OnOpen and OnClose, unlike the close button, which is hooked
// for the object's whole life.
void ProgressUIForm::OnOpen() {
  // Opened again while shown, it must still listen only once.
  if (EventComponent* bus = GameEntry::Event()) {
    bus->UnSubscription<ProgressOpenEventArgs>({this, &ProgressUIForm::OnProgressOpen});
    bus->Subscription<ProgressOpenEventArgs>({this, &ProgressUIForm::OnProgressOpen});
  }
  slots::ClearRows(progressUis, [this](ProgressUI& row) {
    row.OnClick.Remove({this, &ProgressUIForm::OnProgressUIClick});
  });
  const std::vector<Progress>& stored = SaveSlots::Instance()->Slots();
  for (size_t i = 0; i < stored.size(); ++i) {
    ProgressUI* row = slots::MakeRow(progressUIPrefab.get(), root ? &root->transform() : nullptr, i);
    if (!row) break;
    // The -1 makes this a load row, so a tap opens the record copied here.
    row->Init(stored[i], -1);
    row->OnClick.Add({this, &ProgressUIForm::OnProgressUIClick});
    progressUis.emplace_back(row);
  }
}

void ProgressUIForm::OnClose() {
  if (EventComponent* bus = GameEntry::Event())
    bus->UnSubscription<ProgressOpenEventArgs>({this, &ProgressUIForm::OnProgressOpen});
}

void ProgressUIForm::OnProgressOpen(EventArgs&) { Close(); }

void ProgressUIForm::OnProgressUIClick(int) {
  // A refused slot opens nothing; the form goes all the same, so the player reads why.
  if (!SaveSlots::Instance()->SlotOpened()) Close();
}

void ProgressUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("root", root);
  a("progressUIPrefab", progressUIPrefab);
  a("closeButton", closeButton);
}
