#include "app/runner.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/script.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/scene_file.h"
#include "engine/platform/platform.h"
#include "framework/Register.h"

namespace fs = std::filesystem;

namespace {

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// The built data folder beside the executable, else the source tree's content.
fs::path DefaultDataDir() {
  fs::path beside = ExecutableDir() / "data";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside;
  return GAME_SOURCE_CONTENT;
}

fs::path DefaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "narrative-game";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/narrative-game";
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
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(data));
  fs::path save = options.save.empty() ? DefaultSaveDir() : fs::path(options.save);
  (void)save;  // the save store opens it

  RegisterFrameworkTypes();

  engine::SetReportSink([](std::string_view kind, std::string_view detail) {
    std::cout << kind << ": " << detail << std::endl;
  });

  std::optional<Script> script;
  if (!options.script.empty()) {
    std::string error;
    script = Script::Load(options.script, error);
    if (!script) {
      std::cerr << "error: " << error << "\n";
      return 2;
    }
    script->AddVerb("quit", [&world](const Script::Line&, std::string&) {
      world.RequestQuit();
      return true;
    });
    if (!script->CheckVerbs(error)) {
      std::cerr << "error: " << error << "\n";
      return 2;
    }
  }

  if (!headless) engine::LogInfo("drawing is not available in this build yet; running headless");

  std::string start = options.scene.empty() ? "GameEntry" : options.scene;
  try {
    engine::LoadSceneFile(world, start);
  } catch (const engine::ContentError& e) {
    std::cerr << "error: " << e.what() << "\n";
    engine::SetReportSink(nullptr);
    return 1;
  }

  int exitCode = 0;
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (script) {
      std::string error;
      if (!script->Advance(error)) {
        std::cerr << "error: " << error << "\n";
        exitCode = 1;
        break;
      }
    }
    world.Step();
    if (world.quitRequested()) break;
    if (options.frames < 0 && !script && headless && frame > 60 * 60 * 10) break;  // a headless run never hangs
  }
  world.SendApplicationQuit();
  engine::SetReportSink(nullptr);
  return exitCode;
}
