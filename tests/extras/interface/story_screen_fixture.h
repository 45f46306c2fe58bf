// Shared set-up of the story screen and display view tests: a headless world over the game's content
// plus in-memory files, a sound device that records what plays, graphs wired in code, a screen built
// in code with a probe view, and report capture.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/report_lines.h"
#include "common/steps.h"
#include "common/test_paths.h"
#include "engine/audio/device.h"
#include "engine/audio/source.h"
#include "engine/audio/system.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/textanim/text_animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/video/video_texture.h"
#include "extras/Register.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "framework/audio/AudioComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/setting/SettingManager.h"
#include "interface/display/DisplayUI.h"
#include "interface/story/OptionUI.h"
#include "interface/story/Register.h"
#include "interface/story/StoryUIForm.h"
#include "story/narrative/NarrativeManager.h"

namespace storyui {

inline std::filesystem::path ContentFolder() { return test_paths::Content(); }

// The game's content folder, with in-memory files laid over it (test graphs, templates, records).
struct OverlaySource : engine::MemorySource {
  OverlaySource() : MemorySource(std::make_shared<engine::FolderSource>(ContentFolder())) {}
};

// Keeps what every voice starts: the clip and its volume factor (a one-shot's volume).
class RecordingDevice final : public engine::AudioDevice {
 public:
  struct Start {
    const engine::AudioClip* clip;
    float scale;
    bool oneShot;
  };
  std::vector<Start>* starts;
  explicit RecordingDevice(std::vector<Start>* out) : starts(out) {}
  ~RecordingDevice() override { Shutdown(); }
  const char* name() const override { return "recording"; }

 protected:
  void OnStart(engine::Sound& s) override { starts->push_back({s.clip.get(), s.scale, s.oneShot}); }
  void OnHalt(engine::Sound&) override {}
  void OnPause(engine::Sound&) override {}
  void OnGain(engine::Sound&) override {}
  void OnWrapped(engine::Sound&) override {}
};

// A view for the screen's own tests: records what it is handed and finishes when told.
class ProbeView final : public DisplayUI {
  ENGINE_TYPE(ProbeView, DisplayUI)
 public:
  const engine::TypeInfo* kind = &DisplayNode::StaticType();
  bool finishAtOnce = false;
  std::vector<engine::Ref<DisplayNode>> shown;

  const engine::TypeInfo& DisplayNodeType() const override { return *kind; }
  void Display(DisplayNode* node) override {
    shown.emplace_back(node);
    if (finishAtOnce) ShowOption();
  }
};

// A story option of a kind derived from the story option (not a direct kind of option).
class FancyOptionNode final : public StoryOptionNode {
  ENGINE_TYPE(FancyOptionNode, StoryOptionNode)
};

// A chain whose answer the test sets.
class TestGate final : public ConditionConfig {
  ENGINE_TYPE(TestGate, ConditionConfig)
 public:
  bool open = true;
  bool Result() override { return open; }
};

// Wires `from`'s output `fromPort` to `to`'s "Input", with a record on both ends.
inline void Wire(VisualGraphNode* from, const std::string& fromPort, VisualGraphNode* to) {
  VisualGraphPort* out = from->FindPortByName(fromPort);
  if (!out) out = from->AddPort(fromPort, PortDirection::Output);
  VisualGraphPort* in = to->FindPortByName("Input");
  if (!in) in = to->AddPort("Input", PortDirection::Input);
  VisualGraphPortConnection a;
  a.node_guid = to->internal_guid;
  a.port_guid = in->guid;
  out->Connections.push_back(a);
  VisualGraphPortConnection b;
  b.node_guid = from->internal_guid;
  b.port_guid = out->guid;
  in->Connections.push_back(b);
}

// A story graph made in code; `Begin` wires the start node to the first display node.
struct CodeGraph {
  std::unique_ptr<NarrativeGraph> graph = std::make_unique<NarrativeGraph>();
  VisualGraphStartNode* start = nullptr;

  CodeGraph() {
    graph->name = "code";
    start = graph->AddNode<VisualGraphStartNode>();
    graph->StartingNode = start;
  }
  template <class T = StoryDisplayNode>
  T* Display() {
    T* n = graph->AddNode<T>();
    if (!n->FindPortByName("Exit")) n->AddPort("Exit", PortDirection::Output);
    return n;
  }
  StoryDisplayNode* Story(const std::string& text) {
    auto* n = Display<StoryDisplayNode>();
    n->storyTexts.push_back({nullptr, text});
    return n;
  }
  template <class T = StoryOptionNode>
  T* Option(const std::string& text) {
    T* n = graph->AddNode<T>();
    n->optionText = text;
    return n;
  }
  BranchNode* Branch() { return graph->AddNode<BranchNode>(); }
  void Begin(VisualGraphNode* first) { Wire(start, "Exit", first); }
};

using test_reports::ReportLines;

struct StoryScreenTest : ::testing::Test {
  std::vector<RecordingDevice::Start> sounds;
  engine::World world;
  std::shared_ptr<OverlaySource> source = std::make_shared<OverlaySource>();
  bool wasHeadless = engine::Platform::Get().headless;
  NarrativeManager* player = nullptr;
  AudioComponent* audio = nullptr;
  std::unique_ptr<GameLogicProcedure> logic;

  StoryScreenTest() {
    engine::Platform::Get().headless = true;
    engine::Assets::Get().SetSource(source);
    RegisterGameTypes();
    engine::RegisterVideoTypes();
    RegisterStoryScreenTypes();
    engine::Types::Register<ProbeView>();
    engine::Types::Register<FancyOptionNode>();
    engine::Types::Register<TestGate>();
    engine::AudioSystem::Install(std::make_unique<RecordingDevice>(&sounds));
    engine::Random::Get().Seed(7);
  }
  ~StoryScreenTest() override { engine::Platform::Get().headless = wasHeadless; }

  // The settings the story views read for every node.
  static GameSetting& Settings() { return SettingManager::Instance()->setting; }

  void Put(const std::string& path, const std::string& json) { source->files[path + ".json"] = json; }
  template <class T>
  T* Load(const std::string& path) {
    return engine::Assets::Get().Load<T>(path);
  }

  // The story player, with a variable store.
  NarrativeManager* Player() {
    if (player) return player;
    Put("t/store", R"({"type":"NarrativeDataBase"})");
    player = world.CreateObject("NarrativeManager")->AddComponent<NarrativeManager>();
    player->dataBase = Load<NarrativeDataBase>("t/store");
    return player;
  }

  // The framework's sound component.
  AudioComponent* Audio() {
    if (audio) return audio;
    engine::Object* o = world.CreateObject("Audio");
    o->AddComponent<engine::AudioSource>();
    audio = o->AddComponent<AudioComponent>();
    return audio;
  }
  engine::AudioClipAsset* Clip(const std::string& path) { return Load<engine::AudioClipAsset>(path); }
  // One-shots started with this clip, by volume, in order.
  std::vector<float> OneShots(const engine::AudioClipAsset* clip) const {
    std::vector<float> out;
    for (auto& s : sounds)
      if (s.oneShot && clip && s.clip == clip->clip.get()) out.push_back(s.scale);
    return out;
  }
  size_t OneShotCount() const {
    size_t n = 0;
    for (auto& s : sounds) n += s.oneShot ? 1 : 0;
    return n;
  }

  // The game-logic procedure as the current one, so the tick gate can be closed.
  GameLogicProcedure* Logic(bool running) {
    if (!logic) {
      logic = std::make_unique<GameLogicProcedure>();
      engine::Object* o = world.CreateObject("Procedure");
      auto* machine = o->AddComponent<ProcedureComponent>();
      machine->SetEnabled(false);  // no launch: the test sets the procedure
      machine->SetCurrentProcedure(logic.get());
    }
    logic->logicRunning = running;
    return logic.get();
  }

  // Plays a graph made in code and runs until the first node has been handed to the views.
  void Play(CodeGraph& g) {
    Player()->PlayNarrative(g.graph.get());
    world.Step();
  }
  DisplayNode* Current() const {
    NarrativeGraph* copy = player ? player->Graph() : nullptr;
    return copy ? copy->CurrentNode() : nullptr;
  }
  // The running copy's node with the guid of `authored`.
  template <class T = VisualGraphNode>
  T* Running(const VisualGraphNode* authored) const {
    NarrativeGraph* copy = player ? player->Graph() : nullptr;
    return copy && authored ? engine::Cast<T>(copy->FindNodeByGuid(authored->internal_guid)) : nullptr;
  }

  // A screen built in code: a canvas with a group, the option panel and root, and an option template.
  static constexpr const char* kOptionTemplate =
      R"({"type":"Template","object":{"name":"Option","components":[
      {"type":"RectTransform","sizeDelta":[300,60]},{"type":"UiImage"},{"type":"OptionUI"}],
      "children":[{"name":"Label","components":[{"type":"RectTransform"},{"type":"Text"}]}]}})";
  StoryUIForm* Screen(const std::vector<DisplayUI*>& views, const char* optionTemplate = kOptionTemplate) {
    Player();
    Put("t/option", optionTemplate);
    engine::Object* canvas = world.CreateObject("StoryCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* group = canvas->AddComponent<engine::CanvasGroup>();
    engine::Object* panel = world.CreateObject("OptionPanel", canvas);
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    engine::Object* holder = world.CreateObject("Screen", canvas);
    holder->AddComponent<engine::RectTransform>();
    holder->SetActive(false);  // fields first, then the creation step
    auto* screen = holder->AddComponent<StoryUIForm>();
    screen->optionPanel = panelRect;
    screen->optionRoot = panelRect;
    screen->optionPrefab = Load<engine::Template>("t/option");
    screen->canvasGroup = group;
    for (DisplayUI* v : views) screen->displayUis.emplace_back(v);
    holder->SetActive(true);
    return screen;
  }
  // A probe view on its own object under the canvas.
  ProbeView* Probe(const engine::TypeInfo& kind, bool finishAtOnce = true) {
    engine::Object* o = world.CreateObject("Probe " + kind.name);
    o->AddComponent<engine::RectTransform>();
    auto* v = o->AddComponent<ProbeView>();
    v->kind = &kind;
    v->finishAtOnce = finishAtOnce;
    return v;
  }

  // The option buttons now shown, in pool order, by their text.
  static std::vector<std::string> ShownOptions(const StoryUIForm& screen) {
    std::vector<std::string> out;
    for (auto& b : screen.OptionUis())
      if (OptionUI* button = b.get(); button && button->object().activeInHierarchy()) {
        auto* story = engine::Cast<StoryOptionNode>(button->Option());
        out.push_back(story ? story->optionText : "?");
      }
    return out;
  }
  static std::string TextOf(DisplayNode* node) {
    auto* story = engine::Cast<StoryDisplayNode>(node);
    if (!node) return "(end)";
    return story && !story->storyTexts.empty() ? story->storyTexts.front().storyText : node->Type().name;
  }
  // Steps frames until `done` holds (at most `frames`); answers how many frames it took, -1 if never.
  int StepsUntil(const std::function<bool()>& done, int frames) {
    return test_steps::StepsUntil(world, done, frames);
  }
};

}  // namespace storyui
