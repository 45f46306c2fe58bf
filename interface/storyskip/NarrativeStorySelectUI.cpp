/*
 * Fills one selector entry with a story and turns a tap on it into a playing story. Init must come
 * first, since it supplies both the graph to play and the callback that OnPointerClick raises
 * last.
 */
#include "interface/storyskip/NarrativeStorySelectUI.h"

#include "engine/ui/sprite.h"
#include "story/narrative/NarrativeManager.h"

void NarrativeStorySelectUI::Init(NarrativeGraph* graph, const std::string& graphName, engine::Asset* image,
                                  engine::Delegate<void()> OnSelectCallBack) {
  _graph = graph;
  if (engine::Text* label = graphNameText.get()) label->SetText(graphName);
  if (engine::UiImage* icon = graphIcon.get()) {
    engine::Sprite* sprite = engine::Cast<engine::Sprite>(image);
    // A picture is wrapped as one whole sprite; if neither cast succeeds, the icon keeps its
    // present sprite.
    if (auto* picture = engine::Cast<engine::Texture2D>(image)) sprite = picture->wholeSprite();
    if (sprite) icon->SetSprite(sprite);
  }
  // A second Init replaces the first one's callback instead of closing twice.
  OnSelectAction.Clear();
  OnSelectAction.Add(std::move(OnSelectCallBack));
}

void NarrativeStorySelectUI::OnPointerClick(engine::PointerEventData&) {
  if (NarrativeGraph* graph = _graph.get()) {
    NarrativeManager::Instance()->PlayNarrative(graph);
    onNarrativeSkipEvent.Invoke();
  }
  // Raised even when the graph is gone, so the selector still closes although no story started.
  OnSelectAction.Invoke();
}

void NarrativeStorySelectUI::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("graphNameText", graphNameText);
  a("graphIcon", graphIcon);
  a("onNarrativeSkipEvent", onNarrativeSkipEvent);
}
