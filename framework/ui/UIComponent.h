// Keyed forms: one instance per name, made hidden from the form table on first open, shown and
// hidden through the two form events of the bus.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/canvas.h"
#include "framework/base/ComponentBase.h"
#include "framework/event/EventArgs.h"
#include "framework/ui/UIFormBase.h"
#include "framework/ui/UIPoolConfig.h"

class UIComponent final : public ComponentBase {
  ENGINE_TYPE(UIComponent, ComponentBase)
 public:
  std::map<std::string, engine::Ref<engine::Template>> ConfigPool;
  engine::Ref<UIPoolConfig> currentPoolConfig;
  // Registration order matters (closing all, releasing): name -> the one live instance.
  std::vector<std::pair<std::string, engine::Ref<UIFormBase>>> runtimePool;
  // Forms whose canvases sort at or above this (the full-screen cards) keep their own order and stay
  // over everything. The forms below it are drawn in the order they are shown: one shown over others
  // is raised above them, so a screen opened from another one is never hidden under it.
  int topLayerSortingOrder = 1000;

  // False, with nothing shown, when there is no table or the name is not in it.
  bool OpenUIForm(const std::string& formName);
  // True when the name was ever opened (shown or hidden): its close event fires.
  bool CloseUIForm(const std::string& formName);
  // Closes this very instance, when it is a registered one.
  void CLoseUIForm(UIFormBase* uiForm);
  // Closes every registered form, shown or hidden, in registration order.
  void CloseAllUIForm();
  // Forgets every form (last registered first) and destroys it, without OnClose.
  void ReleaseAll();
  template <class T>
  T* GetUIForm(const std::string& formName) const {
    return engine::Cast<T>(Registered(formName));
  }
  void LoadUIPoolConfig(UIPoolConfig* config);

  // Creation step: keeps its tree across loads, loads the table, subscribes to the form events.
  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  UIFormBase* Registered(const std::string& formName) const;
  UIFormBase* CreateForm(const std::string& formName, const engine::Template& t);
  engine::Transform& FormRoot();
  void Fire(EventArgs&& args, bool open);
  void OnOpenUIFormSuccess(EventArgs& e);
  void OnCloseUIFormSuccess(EventArgs& e);
  // Raises a form being shown above the other shown forms of the stacked layer.
  void BringToFront(const std::string& formName);

  // A form's canvases that set their own order, with the order the template gave them.
  struct FormCanvases {
    std::string formName;
    std::vector<std::pair<engine::Ref<engine::Canvas>, int>> canvases;
    int designedOrder = 0;  // the highest of them
  };
  std::vector<FormCanvases> formCanvases_;
  FormCanvases* CanvasesOf(const std::string& formName);
};
