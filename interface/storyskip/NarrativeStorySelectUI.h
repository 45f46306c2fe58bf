// One story selector entry: its story's name and icon; a tap plays the story and tells the selector.
#pragma once

#include <string>

#include "engine/events/bound.h"
#include "engine/events/delegate.h"
#include "engine/text/label.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "story/narrative/NarrativeGraph.h"

class NarrativeStorySelectUI : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(NarrativeStorySelectUI, engine::Behaviour)
 public:
  engine::Ref<engine::Text> graphNameText;
  engine::Ref<engine::UiImage> graphIcon;
  engine::BoundEvent onNarrativeSkipEvent;  // raised after the chosen story starts
  engine::Multicast<> OnSelectAction;

  NarrativeGraph* Graph() const { return _graph.get(); }

  // `image` is a sprite or a picture (another kind of asset leaves the image as it is).
  void Init(NarrativeGraph* graph, const std::string& graphName, engine::Asset* image,
            engine::Delegate<void()> OnSelectCallBack);
  void OnPointerClick(engine::PointerEventData& e) override;

  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<NarrativeGraph> _graph;
};
