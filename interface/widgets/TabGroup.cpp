/*
 * Switches between tab pages. A click on a bar button runs ShowThisTab, which hands the tab to its
 * group; ShowTab then calls Show or Hide on the members, and each of those starts a fade and
 * raises an event. The group's Awake must run before clicks have an effect, since it gives each
 * tab its link back through InitTab.
 */
#include "interface/widgets/TabGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.h"

namespace {
constexpr float kSnapAlpha = 0.1f;
}

void Tab::Awake() {
  if (engine::Button* b = tabBarButton.get()) b->onClick.Add({this, &Tab::ShowThisTab});
}

void Tab::OnDestroy() {
  if (engine::Button* b = tabBarButton.get()) b->onClick.Remove({this, &Tab::ShowThisTab});
}

void Tab::InitTab(TabGroup* g) { _group = engine::Ref<TabGroup>(g); }

void Tab::ShowThisTab() {
  if (TabGroup* g = _group.get()) g->ShowTab(this);
}

void Tab::Show() {
  FadeTo(1.0f);
  if (engine::CanvasGroup* page = panelCanvasGroup.get()) {
    page->blocksRaycasts = true;
    page->interactable = true;
  }
  if (engine::Button* b = tabBarButton.get()) b->interactable = false;
  onShow.Invoke();
  // Set after the listeners have run, so an onShow listener still reads Showing() as false.
  _showing = true;
}

void Tab::Hide() {
  if (engine::CanvasGroup* page = panelCanvasGroup.get()) {
    page->blocksRaycasts = false;
    page->interactable = false;
  }
  FadeTo(0.0f);
  if (engine::Button* b = tabBarButton.get()) b->interactable = true;
  onHide.Invoke();
  _showing = false;
}

void Tab::FadeTo(float target) {
  // Stops the earlier fade first; otherwise a quick Show and Hide would leave two routines pulling
  // the opacity in opposite directions.
  StopRoutine(_fadeCoroutine);
  engine::CanvasGroup* page = panelCanvasGroup.get();
  if (!page) return;
  // A tab that cannot run a routine still ends where the fade would.
  if (!object().activeInHierarchy()) {
    page->alpha = target;
    return;
  }
  _fadeCoroutine = StartRoutine(Fade(target));
}

engine::Routine Tab::Fade(float target) {
  for (;;) {
    // Fetched anew on each pass, because the page can go away while the routine waits for the next
    // frame.
    engine::CanvasGroup* page = panelCanvasGroup.get();
    if (!page) co_return;
    // Each step covers only a share of what is left, so the last 0.1 is jumped. At 60 frames a
    // second and speed 10 the share is 1/6, and a fade from 0 to 1 snaps after 13 steps.
    if (std::fabs(page->alpha - target) <= kSnapAlpha) break;
    // The engine keeps no smoothed frame time: the frame time stands in for it.
    page->alpha += (target - page->alpha) * std::clamp(engine::time().deltaTime * fadeSpeed, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  if (engine::CanvasGroup* page = panelCanvasGroup.get()) page->alpha = target;
}

void Tab::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("tabBarButton", tabBarButton);
  a("panelCanvasGroup", panelCanvasGroup);
  a("onShow", onShow);
  a("onHide", onHide);
  a("fadeSpeed", fadeSpeed);
}

void TabGroup::Awake() {
  for (auto& tab : tabs)
    if (Tab* t = tab.get()) t->InitTab(this);
  if (!tabs.empty())
    if (Tab* first = tabs.front().get()) first->Show();
}

// Compares against the state before the click: if B is chosen while A shows, A hides and B shows.
// A null tab matches no member, so it hides whatever is showing.
void TabGroup::ShowTab(Tab* tab) {
  for (auto& ref : tabs) {
    Tab* t = ref.get();
    if (!t) continue;
    if (t == tab && !t->Showing())
      t->Show();
    else if (t->Showing())
      t->Hide();
  }
}

void TabGroup::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("tabs", tabs);
}
