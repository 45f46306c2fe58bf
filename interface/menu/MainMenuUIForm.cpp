/*
 * Connects the menu's buttons to their click handlers through one table, and lets a click either
 * start the game or open another form by its key. Awake and OnDestroy walk the same table, so what
 * one adds the other removes. The start path looks up the saved scene name and hands it to the
 * running main-menu procedure, which takes over from there.
 */
#include "interface/menu/MainMenuUIForm.h"

#include "engine/core/log.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/constant/UIConstant.h"
#include "framework/procedure/GameFlow.h"
#include "framework/save/SaveComponent.h"
#include "framework/ui/UIComponent.h"

namespace {
using Handler = void (MainMenuUIForm::*)();

// A row pairs a button field with its handler as member pointers, so the table is constant and
// shared; an instance comes in when Awake or OnDestroy applies a row to this. A new button needs a
// row here, and both methods pick it up.
struct Wiring {
  engine::Ref<engine::Button> MainMenuUIForm::*button;
  Handler handler;
};
constexpr Wiring kWiring[] = {
    {&MainMenuUIForm::startGameButton, &MainMenuUIForm::onStartGameButtonClick},
    {&MainMenuUIForm::wallMenuButton, &MainMenuUIForm::onWallMenuButtonClick},
    {&MainMenuUIForm::unlockMenuButton, &MainMenuUIForm::onUnlockMenuButtonClick},
    {&MainMenuUIForm::settingButton, &MainMenuUIForm::onSettingButtonClick},
    {&MainMenuUIForm::aboutGameButton, &MainMenuUIForm::onAboutGameButtonClick},
};

// Without a UI component the click has no effect.
void OpenForm(const char* name) {
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(name);
}
}  // namespace

void MainMenuUIForm::Awake() {
  for (const Wiring& w : kWiring)
    if (engine::Button* b = (this->*w.button).get()) b->onClick.Add({this, w.handler});
}

void MainMenuUIForm::OnDestroy() {
  // Each delegate is rebuilt from the same object and handler as in Awake, which is what
  // identifies the one to remove.
  for (const Wiring& w : kWiring)
    if (engine::Button* b = (this->*w.button).get()) b->onClick.Remove({this, w.handler});
}

std::string MainMenuUIForm::SavedGameScene() {
  std::string scene;
  // Without a save component the name stays empty and takes the same fallback as an empty saved
  // one.
  if (SaveComponent* save = GameEntry::Save())
    scene = save->Load<std::string>(Constant::SaveDataConstant::GameSceneKey);
  // An empty saved name would start nothing and leave the player on a closed menu.
  if (scene.empty()) scene = Constant::SceneConstant::PandrelTextKey;
  return scene;
}

void MainMenuUIForm::onStartGameButtonClick() {
  if (OverlayConfig* overlay = startGameOverlay.get()) OverlayHelper::OverLay(overlay->Overlay());
  MainMenuFlow* menu = MainMenuFlow::Current();
  // Outside the main-menu procedure (a second tap while the scene already changes) there is nothing to start.
  if (!menu) {
    engine::LogWarning("main menu: start ignored, the main-menu procedure is not current");
    return;
  }
  menu->StartGame(SavedGameScene());
}

void MainMenuUIForm::onWallMenuButtonClick() { OpenForm(Constant::UIConstant::WallMenuKey); }
void MainMenuUIForm::onUnlockMenuButtonClick() { OpenForm(Constant::UIConstant::UnlockMenuKey); }
void MainMenuUIForm::onSettingButtonClick() { OpenForm(Constant::UIConstant::SettingMenuKey); }
void MainMenuUIForm::onAboutGameButtonClick() { OpenForm(Constant::UIConstant::AboutMenuKey); }

void MainMenuUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("startGameButton", startGameButton);
  a("wallMenuButton", wallMenuButton);
  a("unlockMenuButton", unlockMenuButton);
  a("settingButton", settingButton);
  a("aboutGameButton", aboutGameButton);
  a("startGameOverlay", startGameOverlay);
  a("defaultOverlay", defaultOverlay);
}
