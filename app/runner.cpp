#include "app/runner.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "app/data_folder.h"
#include "app/gallery_verbs.h"
#include "app/interact_verbs.h"
#include "app/pointer_verbs.h"
#include "app/scene_reports.h"
#include "app/script.h"
#include "app/timeline_report.h"
#include "app/world_verbs.h"
#include "engine/audio/sdl_device.h"
#include "engine/audio/system.h"
#include "engine/bundle/packs.h"
#include "engine/bundle/request.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/scene_file.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/platform.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_pass.h"
#include "engine/render/system.h"
#include "engine/sdk/ads_stand_in.h"
#include "engine/sdk/settings.h"
#include "engine/sdk/store_stand_in.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/widgets.h"
#include "extras/Register.h"
#include "extras/console/ConsoleTerminal.h"
#include "framework/save/SaveComponent.h"
#include "interface/story/StoryScript.h"

namespace fs = std::filesystem;

namespace {

fs::path DefaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "narrative-game";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local/share/narrative-game";
  return fs::current_path() / "save";
}

}  // namespace

int RunGame(const Options& options) {
  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  bool headless = options.headless || !display;

  engine::World world;
  engine::Platform& platform = engine::Platform::Get();
  if (options.platform >= 0) platform.id = options.platform;
  platform.debugBuild = options.debug;
  platform.headless = headless;

  fs::path data = options.data.empty() ? DefaultDataDir() : fs::path(options.data);
  std::error_code ec;
  if (!fs::is_directory(data, ec)) {
    std::cerr << "error: no content folder at " << data << "\n";
    return 2;
  }
  auto content = engine::ContentPacks::Get().Open(data);
  if (!content) {
    std::cerr << "error: the content in " << data << " cannot be read\n";
    return 2;
  }
  engine::Assets::Get().SetSource(content);
  fs::path save = options.save.empty() ? DefaultSaveDir() : fs::path(options.save);
  SaveComponent::SetSaveFolder(save);
  // The store SDK keeps its signed-in session and profile with the player's saves, as an installed SDK
  // keeps them in the application's data, so a player who signed in is not asked again.
  engine::StoreStandIn& store = engine::StoreStandIn::Install(SaveComponent::SaveFolder());

  RegisterGameTypes();
  engine::AudioSystem::Install(headless ? nullptr : engine::OpenSdlAudioDevice());

  try {
    engine::LoadSdkSettings();
  } catch (const engine::ContentError& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }

  engine::SetReportSink([](std::string_view kind, std::string_view detail) {
    std::cout << kind << ": " << detail << std::endl;
  });

  std::optional<Script> script;
  WorldVerbs worldVerbs(world);
  if (!options.script.empty()) {
    std::string error;
    script = Script::Load(options.script, error);
    if (!script) {
      std::cerr << "error: " << error << "\n";
      return 2;
    }
    worldVerbs.AddTo(*script);
    script->AddVerb("quit", [&world](const Script::Line&, std::string&) {
      world.RequestQuit();
      return true;
    });
    script->AddVerb(
        "tap",
        [&world](const Script::Line& line, std::string& why) {
          if (line.words.empty()) {
            why = "tap needs the name of an object";
            return false;
          }
          std::string name = line.words[0];
          for (size_t i = 1; i < line.words.size(); ++i) name += " " + line.words[i];
          return engine::TapObject(world, name, &why);
        },
        Script::Kind::Waits);
    // The story verbs tap the story screen as a player would; they fail while it takes no taps.
    script->AddVerb(
        "choose",
        [&world](const Script::Line& line, std::string& why) {
          if (line.words.empty()) {
            why = "choose needs an option number or text";
            return false;
          }
          std::string choice = line.words[0];
          for (size_t i = 1; i < line.words.size(); ++i) choice += " " + line.words[i];
          return StoryScriptChoose(world, choice, why);
        },
        Script::Kind::Waits);
    script->AddVerb(
        "next", [&world](const Script::Line&, std::string& why) { return StoryScriptNext(world, why); },
        Script::Kind::Waits);
    // Types into the text field being edited, else the one text field on screen, and ends its edit,
    // as a player's Return would; words are joined by single spaces.
    script->AddVerb(
        "type",
        [&world](const Script::Line& line, std::string& why) {
          std::string typed;
          for (size_t i = 0; i < line.words.size(); ++i) typed += (i ? " " : "") + line.words[i];
          engine::InputField* field = nullptr;
          std::vector<engine::InputField*> shown;
          for (engine::InputField* f : world.FindAll<engine::InputField>()) {
            if (f->isFocused()) field = f;
            if (f->IsActive() && f->IsInteractable() && !f->readOnly) shown.push_back(f);
          }
          if (!field && shown.size() == 1) field = shown.front();
          if (!field) {
            why = shown.empty() ? "no text field takes typing"
                                : "several text fields are shown and none is being edited";
            return false;
          }
          field->ActivateInputField();
          if (!field->isFocused()) {
            why = "the text field does not take typing now";
            return false;
          }
          field->ProcessTyping(typed, false);
          field->DeactivateInputField();
          return true;
        },
        Script::Kind::Waits);
    // Key names may hold a space ("page up", "left shift").
    auto keyName = [](const Script::Line& line, std::string& name, std::string& why) {
      for (size_t i = 0; i < line.words.size(); ++i) name += (i ? " " : "") + line.words[i];
      if (name.empty())
        why = "key needs a key name";
      else if (engine::Input::KeyIndex(name) < 0)
        why = "unknown key name '" + name + "' (game --help lists them)";
      else
        return true;
      return false;
    };
    script->AddCheck("key", [keyName](const Script::Line& line, std::string& why) {
      std::string name;
      return keyName(line, name, why);
    });
    script->AddVerb("key", [keyName](const Script::Line& line, std::string& why) {
      std::string name;
      if (!keyName(line, name, why)) return false;
      engine::Input::Get().PressKey(name);
      engine::Input::Get().ReleaseKey(name);
      return true;
    });
    // A line typed into the developer console and confirmed; words are joined by single spaces.
    script->AddVerb("console", [&platform](const Script::Line& line, std::string& why) {
      if (!platform.debugBuild) {
        why = "console needs a debug build (--debug)";
        return false;
      }
      std::string typed;
      for (size_t i = 0; i < line.words.size(); ++i) typed += (i ? " " : "") + line.words[i];
      try {
        ConsoleTerminal::Invoke(typed);
      } catch (const std::exception& e) {
        engine::LogError(std::string("console: the line '") + typed + "' failed: " + e.what());
      }
      return true;
    });
    AddInteractVerbs(world, *script);
    AddGalleryVerbs(world, *script);
    AddPointerVerbs(world, *script);
    if (!script->CheckVerbs(error)) {
      std::cerr << "error: " << error << "\n";
      return 2;
    }
  }

  // Drawing: a window when there is a display, the null renderer otherwise.
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  if (!headless) {
    std::string why;
    window =
        engine::Window::Create({.title = "叙事冒险", .width = options.width, .height = options.height}, &why);
    if (window) renderer = engine::CreateGlRenderer(*window);
    if (!renderer) {
      engine::LogWarning("no window (" + why + "); running headless");
      window.reset();
      headless = true;
      platform.headless = true;
    }
  }
  if (!renderer) renderer = std::make_unique<engine::NullRenderer>(glm::ivec2(options.width, options.height));
  // The GUI pass joins the frame before drawing, so a frame draws its own pass.
  engine::Gui& gui = engine::Gui::Get();
  // It lets its GL objects go before the window does.
  struct GuiGuard {
    engine::Gui* gui = nullptr;
    ~GuiGuard() {
      if (gui) gui->DetachWindow();
    }
  } guiGuard;
  if (window && gui.AttachWindow(*window)) guiGuard.gui = &gui;
  // The frame is shown by the step below, after the GUI is drawn over the finished frame.
  engine::RenderSystem render(*renderer, nullptr);
  world.AddSystem(&render);
  // The 3D scene first, the interface over it.
  engine::ScenePass scene(*renderer);
  render.AddDrawer([&](engine::Renderer&) { scene.Draw(); });
  engine::UiRenderer ui(*renderer);
  render.AddDrawer([&](engine::Renderer&) {
    engine::UiDrawList list;
    engine::BuildDrawList(world, list);
    ui.Submit(list);
  });
  // The GUI over the finished frame (the 2D batch is drawn when the frame ends), then the screenshot and
  // the buffer swap.
  struct Present final : engine::System {
    engine::Gui* gui = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::Window* window = nullptr;
    std::string shot;
    std::function<bool()> lastFrame;  // whether the frame being drawn is the run's last
    bool written = false;
    void Render() override {
      if (gui) gui->Draw();
      if (!shot.empty() && !written && lastFrame()) {
        written = engine::WriteScreenshot(*renderer, shot);
        if (written) engine::LogInfo("screenshot written to " + shot);
      }
      window->Swap();
    }
  } present;
  if (window) {
    present.gui = guiGuard.gui;
    present.renderer = renderer.get();
    present.window = window.get();
    world.AddSystem(&present);
  }
  std::unique_ptr<engine::SdlInput> sdlInput;
  // Hands the window's events back before they go, on every way out.
  struct SourceGuard {
    bool set = false;
    ~SourceGuard() {
      if (set) engine::Input::Get().SetSource(nullptr);
    }
  } sourceGuard;
  if (window) {
    sdlInput = std::make_unique<engine::SdlInput>(world, engine::Input::Get(), window->sdl());
    engine::Input::Get().SetSource(sdlInput.get());
    sourceGuard.set = true;
  } else {
    engine::Screen::Get().SetSize(options.width, options.height);
  }
  if (!options.screenshot.empty()) {
    if (!window) {
      engine::LogWarning("--screenshot needs a window; none is written headless");
    } else {
      // Known before the frame is drawn: the budget's last frame, the frame after the script's last line,
      // or a quit asked for by the game, the window or the script.
      present.shot = options.screenshot;
      present.lastFrame = [&world, &script, frames = options.frames] {
        return world.quitRequested() || (script && script->finished()) ||
               (frames >= 0 && engine::time().frameCount >= frames);
      };
    }
  }

  std::string start = options.scene.empty() ? "GameEntry" : options.scene;
  // A scene started without the flow still needs its pack, as the scene change would load it.
  if (start != "GameEntry" && engine::ContentPacks::Get().packed()) {
    std::string pack = "scenes/";
    for (char c : start) pack += char(std::tolower(static_cast<unsigned char>(c)));
    auto request = engine::LoadBundleAsync(pack);
    world.StepUntil([&] { return request->isDone(); }, 600);
    if (!request->error().empty()) {
      std::cerr << "error: " << request->error() << "\n";
      return 1;
    }
  }
  try {
    engine::LoadSceneFile(world, start);
  } catch (const engine::ContentError& e) {
    std::cerr << "error: " << e.what() << "\n";
    engine::SetReportSink(nullptr);
    return 1;
  }

  auto interactReport = MakeInteractReporter(world);
  struct ReporterGuard {
    engine::World& world;
    engine::System* system;
    ~ReporterGuard() { world.RemoveSystem(system); }
  } reporterGuard{world, interactReport.get()};
  auto sceneReport = MakeSceneReporter(world);
  auto timelineReport = MakeTimelineReporter(world);

  // The console object exists in every build, found in the entry scene or made here.
  ConsoleTerminal::Init();
  // New console log entries are printed as the player would read them; closing empties the log.
  size_t consoleShown = 0;
  auto showConsole = [&consoleShown] {
    const auto& log = ConsoleTerminal::CommandLog();
    if (log.size() < consoleShown) consoleShown = 0;
    for (; consoleShown < log.size(); ++consoleShown) engine::Report("console", log[consoleShown]);
  };

  int exitCode = 0;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    worldVerbs.BeforeFrame();
    if (script) {
      std::string error;
      if (!script->Advance(error)) {
        std::cerr << "error: " << error << "\n";
        exitCode = 1;
        break;
      }
      showConsole();
    }
    if (window) {
      // Real time in a window, paced to the target frame rate.
      int fps = world.time.targetFrameRate;
      // A script counts frames: paced as headless runs are timed, its waits last as long in a window.
      if (fps <= 0 && script) fps = 60;
      if (fps > 0) std::this_thread::sleep_until(last + std::chrono::duration<double>(1.0 / fps));
      auto now = Clock::now();
      // A scripted run steps by the frame, not the clock, so a busy machine draws the same frames.
      world.Step(script && fps > 0 ? 1.0 / fps : std::chrono::duration<double>(now - last).count());
      last = now;
    } else {
      // The SDK stand-ins answer from threads of their own: headless, each frame waits for them, so a run
      // answers the same on a busy machine as on an idle one.
      store.Settle();
      if (auto* ads = dynamic_cast<engine::AdsStandIn*>(&engine::AdsSdk::Get())) ads->Settle();
      world.Step();
    }
    showConsole();
    worldVerbs.AfterFrame();
    if (world.quitRequested()) break;
    // The frame after the script's last line has run, so that line takes effect; then the run ends.
    if (script && script->finished()) break;
    if (options.frames < 0 && !script && headless && frame > 60 * 60 * 10)
      break;  // a headless run never hangs
  }
  worldVerbs.AtEnd();
  world.SendApplicationQuit();
  engine::SetReportSink(nullptr);
  return exitCode;
}
