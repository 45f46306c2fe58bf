/*
 * Opens and closes forms by firing an event on the bus and acting on it in this component's own
 * handlers. Opening finds the name in the table, makes a hidden instance if none is registered,
 * then fires; the handler sets the drawing order, activates the form and calls OnOpen. Closing
 * fires as well, and its handler calls OnClose before hiding the form. Instances stay registered
 * while hidden, so a later opening reuses them. Form hooks can destroy forms or open others, so
 * the code holds Refs and copies across those calls.
 */
#include "framework/ui/UIComponent.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/core/white_space.h"
#include "engine/data/scene_file.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"

UIComponent* GameEntry::UI() { return Find<UIComponent>(); }

namespace {

// Handlers dispose their payload however they leave.
struct DisposeOnExit {
  // A reference, so the event must outlive the guard; arguments of another base type are left
  // alone.
  EventArgs& args;
  ~DisposeOnExit() {
    if (auto* b = dynamic_cast<BaseEventArgs*>(&args)) b->Dispose();
  }
};

}  // namespace

void UIComponent::Awake() {
  // A reloaded entry scene brings a second copy: the kept one stays in use.
  for (UIComponent* other : world().FindAll<UIComponent>())
    if (other != this && other->object().scene() == &world().keptScene()) {
      // Leaves before subscribing: with two subscribed copies, one open event would be handled
      // twice.
      world().DestroyImmediate(&object());
      return;
    }
  world().KeepAcrossLoads(object());
  if (currentPoolConfig) LoadUIPoolConfig(currentPoolConfig.get());
  if (EventComponent* bus = GameEntry::Event()) {
    bus->Subscription<OpenUIFormSuccessEventArgs>(EventHandler(this, &UIComponent::OnOpenUIFormSuccess));
    bus->Subscription<CloseUIFormSuccessEventArgs>(EventHandler(this, &UIComponent::OnCloseUIFormSuccess));
  } else {
    engine::LogWarning("forms: no event bus; forms cannot be shown");
  }
}

void UIComponent::OnDestroy() {
  // A destroyed component's handlers are skipped anyway; leaving the lists clean costs nothing.
  if (EventComponent* bus = GameEntry::Event()) {
    bus->UnSubscription<OpenUIFormSuccessEventArgs>(EventHandler(this, &UIComponent::OnOpenUIFormSuccess));
    bus->UnSubscription<CloseUIFormSuccessEventArgs>(EventHandler(this, &UIComponent::OnCloseUIFormSuccess));
  }
}

void UIComponent::Reflect(engine::Archive& a) {
  ComponentBase::Reflect(a);
  a("topLayerSortingOrder", topLayerSortingOrder);
  if (!a.reading()) {
    a("currentPoolConfig", currentPoolConfig);
    return;
  }
  // A missing or broken table leaves the forms unopened, not the entry scene unloaded.
  try {
    a("currentPoolConfig", currentPoolConfig);
  } catch (const engine::ContentError& e) {
    engine::LogError(std::string(e.what()) + " (no forms can be opened)");
    currentPoolConfig.Reset();
  }
}

// Where the forms live: today a plain kept object; the UI canvas attaches here.
engine::Transform& UIComponent::FormRoot() { return transform(); }

// Replaces the table and its name map together. Forms already made stay registered, but OpenUIForm
// looks in the map first, so a name the new table lacks can no longer be opened.
void UIComponent::LoadUIPoolConfig(UIPoolConfig* config) {
  currentPoolConfig = engine::Ref<UIPoolConfig>(config);
  ConfigPool = config ? config->GetAllUIForms() : std::map<std::string, engine::Ref<engine::Template>>();
}

UIFormBase* UIComponent::Registered(const std::string& formName) const {
  for (auto& [name, form] : runtimePool)
    if (name == formName) return form.get();
  return nullptr;
}

UIFormBase* UIComponent::CreateForm(const std::string& formName, const engine::Template& t) {
  // Made hidden: the form's own creation step runs when it is first shown.
  engine::Template hidden;
  hidden.name = t.path().empty() ? t.name : t.path();
  hidden.root = t.root;
  // Only the local copy is switched off; the shared template keeps its own active state.
  if (hidden.root.is_object()) hidden.root["active"] = false;
  engine::Object* made = nullptr;
  try {
    made = engine::Instantiate(hidden, &FormRoot());
  } catch (const engine::ContentError& e) {
    engine::LogError("form '" + formName + "' cannot be made: " + e.what());
    return nullptr;
  }
  if (!made) return nullptr;
  UIFormBase* form = made->GetComponent<UIFormBase>();
  if (!form) {
    engine::LogError("form '" + formName + "': its template's root has no form");
    world().Destroy(made);
    return nullptr;
  }
  runtimePool.emplace_back(formName, engine::Ref<UIFormBase>(form));
  // The orders as the template made them: raising a form later is always counted from these.
  FormCanvases entry{formName, {}, 0};
  bool any = false;
  for (engine::Canvas* c : made->GetComponentsInChildren<engine::Canvas>(true)) {
    bool sortsItself = c->overrideSorting;
    if (!sortsItself) {
      sortsItself = true;
      // Climbs from the canvas up to and including the form's root. A canvas without its own
      // override counts only if no other canvas lies on that path; canvases above the form are not
      // considered.
      for (engine::Object* o = c->object().parent(); o && o != made->parent(); o = o->parent())
        if (o->GetComponent<engine::Canvas>()) sortsItself = false;
    }
    if (!sortsItself) continue;
    entry.canvases.emplace_back(engine::Ref<engine::Canvas>(c), c->sortingOrder);
    // The first canvas sets the value instead of competing with the initial 0, so orders -5 and -3
    // give -3.
    entry.designedOrder = any ? std::max(entry.designedOrder, c->sortingOrder) : c->sortingOrder;
    any = true;
  }
  // CanvasesOf returns the first match, so an entry left by a destroyed instance of this name
  // would hide the new one.
  std::erase_if(formCanvases_, [&](const FormCanvases& f) { return f.formName == formName; });
  if (any) formCanvases_.push_back(std::move(entry));
  return form;
}

// The pointer goes into formCanvases_ and holds only until that vector is next changed.
UIComponent::FormCanvases* UIComponent::CanvasesOf(const std::string& formName) {
  for (FormCanvases& f : formCanvases_)
    if (f.formName == formName) return &f;
  return nullptr;
}

void UIComponent::BringToFront(const std::string& formName) {
  FormCanvases* mine = CanvasesOf(formName);
  if (!mine || mine->designedOrder >= topLayerSortingOrder) return;
  // The highest order any other shown form of the stacked layer draws in now.
  bool found = false;
  int top = 0;
  for (auto& [name, form] : runtimePool) {
    // The form itself is skipped, or its own earlier raise would push it higher at each opening.
    // Hidden forms don't count either, so orders fall back once the others are closed.
    if (name == formName || !form || !form->object().activeInHierarchy()) continue;
    FormCanvases* other = CanvasesOf(name);
    if (!other || other->designedOrder >= topLayerSortingOrder) continue;
    for (auto& [canvas, designed] : other->canvases)
      if (engine::Canvas* c = canvas.get()) {
        top = found ? std::max(top, c->sortingOrder) : c->sortingOrder;
        found = true;
      }
  }
  int order = mine->designedOrder;
  // Never into the cards' layer, however many forms are stacked.
  if (found && top >= order) order = std::min(top + 1, topLayerSortingOrder - 1);
  const int raise = std::max(0, order - mine->designedOrder);
  for (auto& [canvas, designed] : mine->canvases)
    if (engine::Canvas* c = canvas.get()) c->sortingOrder = designed + raise;
}

bool UIComponent::OpenUIForm(const std::string& formName) {
  if (!currentPoolConfig) {
    engine::LogWarning("form '" + formName + "' is not opened: there is no form table");
    return false;
  }
  // Covers a table put in the field without LoadUIPoolConfig; a table that yields no forms is read
  // again at each opening.
  if (ConfigPool.empty()) LoadUIPoolConfig(currentPoolConfig.get());
  auto row = ConfigPool.find(formName);
  if (row == ConfigPool.end() || !row->second) {
    engine::LogWarning("form '" + formName + "' is not in the form table");
    return false;
  }
  // An instance destroyed behind the table's back is made again.
  std::erase_if(runtimePool, [&](const auto& e) { return e.first == formName && !e.second; });
  UIFormBase* form = Registered(formName);
  if (!form && !(form = CreateForm(formName, *row->second))) return false;
  engine::Ref<UIFormBase> keep(form);
  // A form that was moved elsewhere in the scene is brought back under the root before it is
  // shown.
  if (form->transform().parent() != &FormRoot()) form->transform().SetParent(&FormRoot());
  Fire(OpenUIFormSuccessEventArgs(formName), true);
  // Judged after the handlers have run, which may have destroyed or hidden the form. Without a bus
  // nothing is activated, so a newly made form gives false.
  return keep && keep->isActiveAndEnabled();
}

bool UIComponent::CloseUIForm(const std::string& formName) {
  auto it = std::find_if(runtimePool.begin(), runtimePool.end(),
                         [&](const auto& e) { return e.first == formName; });
  if (it == runtimePool.end()) return false;
  Fire(CloseUIFormSuccessEventArgs(formName), false);
  return true;
}

void UIComponent::CLoseUIForm(UIFormBase* uiForm) {
  if (!uiForm) return;
  for (auto& [name, form] : runtimePool)
    if (form.get() == uiForm) {
      Fire(CloseUIFormSuccessEventArgs(uiForm->uiFormName), false);
      // Stops here because a handler may have changed runtimePool, which would break a continued
      // loop.
      return;
    }
}

void UIComponent::CloseAllUIForm() {
  // The names are copied first, as an OnClose may open or release forms while the loop runs. A
  // name released meanwhile finds no instance in the handler and is passed over.
  std::vector<std::string> names;
  for (auto& entry : runtimePool) names.push_back(entry.first);
  for (const std::string& name : names) Fire(CloseUIFormSuccessEventArgs(name), false);
}

void UIComponent::ReleaseAll() {
  // Emptied before the destroying starts, so a lookup made meanwhile finds no form that is on its
  // way out.
  auto forms = std::move(runtimePool);
  runtimePool.clear();
  formCanvases_.clear();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if (UIFormBase* form = it->second.get()) world().Destroy(&form->object());
}

// The flag picks the event type that is raised, so it must agree with the type of the arguments.
void UIComponent::Fire(EventArgs&& args, bool open) {
  EventComponent* bus = GameEntry::Event();
  if (!bus) return;
  if (open)
    bus->Fire<OpenUIFormSuccessEventArgs>(args);
  else
    bus->Fire<CloseUIFormSuccessEventArgs>(args);
}

void UIComponent::OnOpenUIFormSuccess(EventArgs& e) {
  DisposeOnExit dispose{e};
  auto* args = dynamic_cast<UIFormEventArgs*>(&e);
  if (!args || engine::IsBlank(args->UIFormName)) return;
  UIFormBase* form = Registered(args->UIFormName);
  // Whoever fires the event, nothing is made here: a name without a live instance is ignored.
  if (!form) return;
  engine::Ref<UIFormBase> keep(form);
  // Done before activation, so the form's creation step and OnOpen already see its final order.
  BringToFront(args->UIFormName);
  form->object().SetActive(true);
  if (!keep) return;  // its own creation step removed it
  engine::Report("form", args->UIFormName + " opened");
  form->OnOpen();
}

void UIComponent::OnCloseUIFormSuccess(EventArgs& e) {
  DisposeOnExit dispose{e};
  auto* args = dynamic_cast<UIFormEventArgs*>(&e);
  if (!args || engine::IsBlank(args->UIFormName)) return;
  UIFormBase* form = Registered(args->UIFormName);
  if (!form) return;
  engine::Ref<UIFormBase> keep(form);
  // Called without checking that the form is shown, so closing a hidden form runs its hook again.
  form->OnClose();
  if (!keep) return;
  form->object().SetActive(false);
  engine::Report("form", args->UIFormName + " closed");
}
