/*
 * Turns bus events about interface forms and the game's start into events that content can attach
 * to. Start subscribes three handlers and OnDestroy takes the same three off again. The two form
 * handlers choose the event by the form's name, and a name outside the four menus raises nothing.
 */
#include "interface/menu/MainMenuEventHandler.h"

#include <string>

#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"

void MainMenuEventHandler::Start() {
  EventComponent* bus = GameEntry::Event();
  // With no bus, bus_ stays empty and OnDestroy has nothing to undo.
  if (!bus) return;
  // Remembered so that OnDestroy unsubscribes from this same bus without asking GameEntry again.
  bus_ = bus;
  bus->Subscription<OpenUIFormSuccessEventArgs>({this, &MainMenuEventHandler::OnOpenUIFormSuccess});
  bus->Subscription<CloseUIFormSuccessEventArgs>({this, &MainMenuEventHandler::OnCloseUIFormSuccess});
  bus->Subscription<GameStartEventArgs>({this, &MainMenuEventHandler::OnGameStart});
}

void MainMenuEventHandler::OnDestroy() {
  EventComponent* bus = bus_.get();
  if (!bus) return;
  // Event type, object and method repeat those given in Start. A subscription added there needs
  // its counterpart here, or the bus keeps a handler to a destroyed object.
  bus->UnSubscription<OpenUIFormSuccessEventArgs>({this, &MainMenuEventHandler::OnOpenUIFormSuccess});
  bus->UnSubscription<CloseUIFormSuccessEventArgs>({this, &MainMenuEventHandler::OnCloseUIFormSuccess});
  bus->UnSubscription<GameStartEventArgs>({this, &MainMenuEventHandler::OnGameStart});
}

void MainMenuEventHandler::OnGameStart(EventArgs&) { OnGameStartEvent.Invoke(); }

void MainMenuEventHandler::OnOpenUIFormSuccess(EventArgs& e) {
  using K = Constant::UIConstant;
  // The cast is unchecked and relies on the subscription in Start: this handler may be attached
  // only to events whose arguments derive from UIFormEventArgs.
  const std::string& name = static_cast<UIFormEventArgs&>(e).UIFormName;
  if (name == K::MainMenuKey)
    OnMainMenuOpenEvent.Invoke();
  else if (name == K::WallMenuKey)
    OnWallMenuOpenEvent.Invoke();
  else if (name == K::SettingMenuKey)
    OnSettingMenuOpenEvent.Invoke();
  else if (name == K::AboutMenuKey)
    OnAboutMenuOpenEvent.Invoke();
}

void MainMenuEventHandler::OnCloseUIFormSuccess(EventArgs& e) {
  using K = Constant::UIConstant;
  // Same unchecked cast as on opening. A new menu needs a branch in both handlers.
  const std::string& name = static_cast<UIFormEventArgs&>(e).UIFormName;
  if (name == K::MainMenuKey)
    OnMainMenuCloseEvent.Invoke();
  else if (name == K::WallMenuKey)
    OnWallMenuCloseEvent.Invoke();
  else if (name == K::SettingMenuKey)
    OnSettingMenuCloseEvent.Invoke();
  else if (name == K::AboutMenuKey)
    OnAboutMenuCloseEvent.Invoke();
}

void MainMenuEventHandler::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  // The keys are the names under which content stores these events, so changing one detaches what
  // was saved under it.
  a("OnGameStartEvent", OnGameStartEvent);
  a("OnMainMenuOpenEvent", OnMainMenuOpenEvent);
  a("OnWallMenuOpenEvent", OnWallMenuOpenEvent);
  a("OnSettingMenuOpenEvent", OnSettingMenuOpenEvent);
  a("OnAboutMenuOpenEvent", OnAboutMenuOpenEvent);
  a("OnMainMenuCloseEvent", OnMainMenuCloseEvent);
  a("OnWallMenuCloseEvent", OnWallMenuCloseEvent);
  a("OnSettingMenuCloseEvent", OnSettingMenuCloseEvent);
  a("OnAboutMenuCloseEvent", OnAboutMenuCloseEvent);
}
