// Tabs: pages that fade in and out, one shown at a time, chosen by their tab-bar buttons.
#pragma once

#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

class TabGroup;

class Tab : public engine::Behaviour {
  ENGINE_TYPE(Tab, engine::Behaviour)
 public:
  engine::Ref<engine::Button> tabBarButton;
  engine::Ref<engine::CanvasGroup> panelCanvasGroup;
  engine::UiEvent<> onShow;
  engine::UiEvent<> onHide;
  float fadeSpeed = 10.0f;

  bool Showing() const { return _showing; }
  TabGroup* group() const { return _group.get(); }

  // Fades the page in, lets it take pointers, and makes the bar button unclickable.
  void Show();
  // The reverse of Show.
  void Hide();
  void InitTab(TabGroup* group);
  // Asks the group to show this tab (the bar button's click).
  void ShowThisTab();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void FadeTo(float target);
  engine::Routine Fade(float target);

  engine::RoutineHandle _fadeCoroutine;
  engine::Ref<TabGroup> _group;
  bool _showing = false;
};

class TabGroup : public engine::Behaviour {
  ENGINE_TYPE(TabGroup, engine::Behaviour)
 public:
  std::vector<engine::Ref<Tab>> tabs;

  // Shows `tab` unless it is showing, and hides every other showing tab: choosing the tab that is
  // showing hides it.
  void ShowTab(Tab* tab);

  void Awake() override;
  void Reflect(engine::Archive& a) override;
};
