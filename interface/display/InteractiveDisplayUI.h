// The interactive view: makes the panel of a node's template under itself, finishes at once, and moves
// the story on by its default path when the panel closes.
#pragma once

#include "interface/display/DisplayUI.h"
#include "interface/display/InteractiveUI.h"

class InteractiveDisplayUI : public DisplayUI {
  ENGINE_TYPE(InteractiveDisplayUI, DisplayUI)
 public:
  const engine::TypeInfo& DisplayNodeType() const override { return PropDisplayNode::StaticType(); }
  void Display(DisplayNode* node) override;
  InteractiveUI* currentUI() const { return _currentUI.get(); }

  void Reflect(engine::Archive& a) override { DisplayUI::Reflect(a); }

 private:
  // Added after the panel's own handlers: the story's default step, unless the panel switches.
  void OnPanelClosed();

  engine::Ref<InteractiveUI> _currentUI;
};

// Whether a template's object tree has a component of an InteractiveUI kind.
bool TemplateHasInteractiveUI(const engine::Template& t);
