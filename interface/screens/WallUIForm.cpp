/*
 * Switches the wall between its endings and achievements pages, with exactly one chosen at a time.
 * Both tab handlers go through ShowPage, which sets the tab buttons and the two views together.
 * Awake picks the first page and then attaches the handlers from a shared table that OnDestroy
 * walks again to detach them.
 */
#include "interface/screens/WallUIForm.h"

#include "engine/data/archive.h"
#include "interface/screens/ScreenReturn.h"

namespace {
using Handler = void (WallUIForm::*)();
struct Wiring {
  engine::Ref<engine::Button> WallUIForm::*button;
  Handler handler;
};
constexpr Wiring kWiring[] = {
    {&WallUIForm::CloseButton, &WallUIForm::OnCloseButtonClick},
    {&WallUIForm::endingButton, &WallUIForm::OnEndingButtonClick},
    {&WallUIForm::archiveButton, &WallUIForm::OnArchiveButtonClick},
};

// Takes the raw pointer from a Ref, so a view that is not assigned is skipped.
void SetShown(engine::Component* view, bool shown) {
  if (view) view->object().SetActive(shown);
}
}  // namespace

void WallUIForm::Awake() {
  UIFormBase::Awake();
  // The endings first; the page chosen afterwards stays chosen while the form lives.
  ShowPage(true);
  for (const Wiring& w : kWiring)
    if (engine::Button* b = (this->*w.button).get()) b->onClick.Add({this, w.handler});
}

void WallUIForm::OnDestroy() {
  for (const Wiring& w : kWiring)
    if (engine::Button* b = (this->*w.button).get()) b->onClick.Remove({this, w.handler});
}

// The tab of the page on display is made non-interactable and the other one usable: ShowPage(true)
// disables endingButton and enables archiveButton.
void WallUIForm::ShowPage(bool endings) {
  if (engine::Button* b = endingButton.get()) b->SetInteractable(!endings);
  if (engine::Button* b = archiveButton.get()) b->SetInteractable(endings);
  // Hidden by their objects only: each view fills itself when its object is shown again.
  SetShown(endingsView.get(), endings);
  // Takes the opposite flag of the endings view, which keeps the two pages from showing together.
  SetShown(archiveView.get(), !endings);
}

void WallUIForm::OnEndingButtonClick() { ShowPage(true); }
void WallUIForm::OnArchiveButtonClick() { ShowPage(false); }

void WallUIForm::OnCloseButtonClick() {
  Close();
  ReopenMainMenuIfInMenu();
}

void WallUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("endingsView", endingsView);
  a("archiveView", archiveView);
  a("CloseButton", CloseButton);
  a("endingButton", endingButton);
  a("archiveButton", archiveButton);
}
