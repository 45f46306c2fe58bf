/*
 * Keeps one interactive panel at a time under the view and moves the story on when it closes.
 * Display destroys the old panel, takes a new instance from the prop node and adds OnPanelClosed
 * to its close event.
 */
#include "interface/display/InteractiveDisplayUI.h"

#include "engine/core/report.h"
#include "engine/scene/world.h"
#include "story/narrative/NarrativeManager.h"

namespace {

// Walks the template's JSON depth first, so the answer is known before anything is instantiated.
// Type names the engine does not know count as no match.
bool TreeHasInteractiveUI(const engine::Json& o) {
  if (!o.is_object()) return false;
  if (auto c = o.find("components"); c != o.end() && c->is_array())
    for (const engine::Json& component : *c)
      if (component.is_object() && component.contains("type") && component["type"].is_string())
        if (const engine::TypeInfo* t = engine::Types::Find(component["type"].get<std::string>());
            t && t->IsA(InteractiveUI::StaticType()))
          return true;
  if (auto k = o.find("children"); k != o.end() && k->is_array())
    for (const engine::Json& child : *k)
      if (TreeHasInteractiveUI(child)) return true;
  return false;
}

}  // namespace

bool TemplateHasInteractiveUI(const engine::Template& t) { return TreeHasInteractiveUI(t.root); }

void InteractiveDisplayUI::Display(DisplayNode* node) {
  auto* prop = engine::Cast<PropDisplayNode>(node);
  engine::Template* made = prop ? prop->prop.get() : nullptr;
  // Comes before the old panel is destroyed, so a node without an interactive template leaves the
  // current panel as it is.
  if (!made || !TemplateHasInteractiveUI(*made)) return;
  // If the old panel is still open, its OnDestroy gives the music back.
  if (InteractiveUI* old = _currentUI.get()) world().Destroy(&old->object());
  _currentUI = nullptr;
  engine::Object* panel = prop->GetPropInstance(&transform());
  InteractiveUI* ui = panel ? panel->GetComponentInChildren<InteractiveUI>(true) : nullptr;
  if (!ui) return;
  _currentUI = ui;
  engine::Report("panel", made->path().empty() ? made->name : made->path());
  ShowOption();
  ui->ONInteractiveClosed.Add({this, &InteractiveDisplayUI::OnPanelClosed});
}

void InteractiveDisplayUI::OnPanelClosed() {
  InteractiveUI* ui = _currentUI.get();
  // A switching panel sends the story to its own target right after this event; the default step
  // would move it a second time.
  if (ui && ui->switching()) return;
  NarrativeManager::Instance()->SwitchNextDefaultNode();
}
