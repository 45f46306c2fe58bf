// Base of the story screen's display views: the node kind a view shows, and its finish notice.
#pragma once

#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "story/narrative/NarrativeNode.h"

class StoryUIForm;

// A designer's float of seconds as the decimal it was written as (0.1f waits 0.1 s, not a hair more,
// which at a fixed frame clock would cost a whole extra frame).
double DesignerSeconds(float seconds);

class DisplayUI : public engine::Behaviour {
  ENGINE_TYPE(DisplayUI, engine::Behaviour)
 public:
  engine::Ref<StoryUIForm> ParentUIForm;          // set by the screen when it is created, or by Init
  engine::Multicast<> ShowDisplayFinishCallBack;  // the screen adds its TryUpdateOptionButton

  void Init(StoryUIForm* parent);
  // The story node class the view shows (an instance of it or of a class derived from it).
  virtual const engine::TypeInfo& DisplayNodeType() const { return DisplayNode::StaticType(); }
  // Shows the node; called by the story screen only.
  virtual void Display(DisplayNode* node) = 0;
  // The view has finished showing its node: the screen shows the option buttons and takes "next".
  void ShowOption();

  // How many options the screen lists for the current node (0 without a screen).
  int ParentOptionCount() const;

  void Reflect(engine::Archive& a) override { engine::Behaviour::Reflect(a); }

 protected:
  DisplayUI() = default;
};
