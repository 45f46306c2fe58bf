// A playable story as the story selector lists it.
#pragma once

#include <string>

#include "engine/data/asset.h"
#include "story/narrative/NarrativeGraph.h"

struct GraphConfig {
  std::string storyName;
  engine::Ref<NarrativeGraph> graph;
  engine::Ref<engine::Asset> icon;  // a picture asset

  const std::string& StoryName() const { return storyName; }
  NarrativeGraph* Graph() const { return graph.get(); }
  engine::Asset* Icon() const { return icon.get(); }

  void Reflect(engine::Archive& a) {
    a("storyName", storyName);
    a("graph", graph);
    a("icon", icon);
  }
};
