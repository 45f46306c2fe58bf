// Any text as a story graph: it loads, or is refused with a logged reason, and what loads plays on the real
// player with its variable store (texts shown, options chosen in turn, branches and triggers followed, the
// variables saved and read back) without a crash. The seeds are small graphs of every node kind.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "story/Register.h"
#include "story/data/NarrativeData.h"
#include "story/narrative/HeadlessStory.h"
#include "story/narrative/NarrativeGraph.h"
#include "story/narrative/NarrativeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  engine::World world;
  engine::RegisterEngineTypes();
  RegisterStoryTypes();
  auto source = std::make_shared<engine::MemorySource>();
  source->files["f/story.json"] = std::string(reinterpret_cast<const char*>(data), size);
  source->files["f/store.json"] = R"({"type":"NarrativeDataBase"})";
  source->files["f/Count.json"] =
      R"({"type":"SetDataEventConfig","setDataEvents":[{"keyName":"visits","actionType":1,"valueType":0,"intValue":1}]})";
  source->files["f/Counted.json"] =
      R"({"type":"DataConditionConfig","dataConditions":[{"keyName":"visits","conditionType":0,"dataValueType":0,"relationalType":2,"intValue":1}]})";
  engine::Assets::Get().SetSource(source);

  auto* graph = engine::Assets::Get().Load<NarrativeGraph>("f/story");
  if (!graph) return 0;
  NarrativeManager* player = NarrativeManager::Instance();
  player->SetDataBase(engine::Assets::Get().Load<NarrativeDataBase>("f/store"));
  player->PlayNarrative(graph);
  for (int step = 0; step < 64; ++step) {
    DisplayNode* node = player->Graph() ? player->Graph()->CurrentNode() : nullptr;
    if (!node) break;
    if (auto* story = engine::Cast<StoryDisplayNode>(node)) (void)story->GetStoryText();
    std::vector<OptionNode*> options = HeadlessStory::OfferedOptions(*player, node);
    if (!options.empty())
      options[size_t(step) % options.size()]->SwitchNextDefaultNode();
    else
      player->SwitchNextDefaultNode();
    world.Step();
  }
  NarrativeDataBase* store = player->DataBase();
  const std::string saved = store->ToJson();
  store->InitData(saved);
  if (store->ToJson() != saved) __builtin_trap();  // the saved form reads back as itself
  return 0;
}
