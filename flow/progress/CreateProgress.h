// A whole save slot made at once from the running game's models (each saved subsystem's part fills the
// same fields one by one when the slot screens capture).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/datetime.h"
#include "framework/progress/Progress.h"
#include "story/data/NarrativeData.h"

class NarrativeGraph;
class NarrativeNode;
class CharacteristicCollection;
class MissionLine;
struct ItemStack;

// `graph` may be the authored asset or its running copy: both carry the same identity, as do nodes. A slot
// made without a collection / mission line keeps neither, so it restores neither.
Progress CreateProgress(std::string progressName, std::string sceneName, const NarrativeGraph* graph,
                        const NarrativeNode* node, const std::vector<NarrativeData>& narrativeDatas,
                        const std::vector<std::shared_ptr<ItemStack>>& stacks,
                        const CharacteristicCollection* collection, const MissionLine* missionLine,
                        engine::DateTime saveTime);
