// The story's share of a save slot: the graph and node that play, and the story variables.
#pragma once

#include "framework/progress/ProgressPart.h"

class NarrativeGraph;

class NarrativeProgressPart final : public ProgressPart {
 public:
  std::string_view Name() const override { return "story"; }
  // The registered graph the running copy was made from, its current node and the variables.
  void Capture(Progress& slot) const override;
  // Refuses a graph or node the scene's registry does not list, and variables that do not read.
  std::string Check(const Progress& slot) const override;
  // The variables, then the graph at its node, entered without its data changes.
  void Restore(const Progress& slot) override;

  // The registered graph of that save identity, or nothing.
  static NarrativeGraph* FindGraph(int graphId);
};
