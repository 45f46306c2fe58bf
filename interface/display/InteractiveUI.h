// Base of the small panels a story node embeds: the music is paused while one is open, and closing
// it tells whoever listens (the interactive view then moves the story on).
#pragma once

#include <string>

#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "story/narrative/NarrativeGraph.h"

class InteractiveUI : public engine::Behaviour {
  ENGINE_TYPE(InteractiveUI, engine::Behaviour)
 public:
  engine::Multicast<> ONInteractiveClosed;  // raised when the panel closes

  // The creation step: pauses all music. Panels that extend it call it first.
  void Awake() override;
  // Gives the music back and raises ONInteractiveClosed; a panel closes once.
  void CloseInteractive();
  // Closes the panel without the story's default step, then the running story goes to the node of
  // its own graph that has `targetNode`'s guid (nothing: the story ends).
  void SwitchToNode(DisplayNode* targetNode);
  // The designer's form: the node by its guid ("" ends the story).
  void SwitchToNodeByGuid(std::string guid);
  // Closes the panel without the story's default step, then plays `targetGraph` from its start.
  void SwitchToGraph(NarrativeGraph* targetGraph);

  bool closed() const { return closed_; }
  // The panel is closing for a switch: the story's default step is not wanted.
  bool switching() const { return switching_; }
  // Torn down while still open (the story left the node): the music is given back.
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override { engine::Behaviour::Reflect(a); }

 protected:
  InteractiveUI() = default;

 private:
  void CloseForSwitch();
  void ReleaseMusic();

  bool holdsMusicPause_ = false;
  bool closed_ = false;
  bool switching_ = false;
};
