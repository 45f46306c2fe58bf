#include "app/scene_reports.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/source.h"
#include "engine/core/report.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "world/camera/CamvoroManager.h"
#include "world/view/BackgroundController.h"

namespace {

// The clip's name as the player would call it: its asset name without the folders.
std::string MusicName(const engine::AudioClipAsset* clip) {
  const std::string& name = clip->name;
  size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

class SceneReporter final : public engine::System {
 public:
  explicit SceneReporter(engine::World& world) : world_(world) { world_.AddSystem(this); }
  ~SceneReporter() override { world_.RemoveSystem(this); }

  void EndFrame() override {
    ReportWatch();
    ReportMusic();
    ReportBackground();
  }

 private:
  void ReportWatch() {
    // Found, never asked for: the accessor would make a manager in a scene that has none.
    CamvoroManager* watch = world_.FindFirst<CamvoroManager>();
    engine::VirtualCamera* shown = watch ? watch->currentShowCamera.get() : nullptr;
    if (shown == watched_.get()) return;
    if (!watchedName_.empty()) engine::Report("camera", "back from " + watchedName_);
    watched_ = engine::Ref<engine::VirtualCamera>(shown);
    watchedName_ = shown ? shown->object().name : "";
    if (shown) engine::Report("camera", "watching " + watchedName_);
  }

  // A player that sounds now and did not at the last look (or sounded another clip) has started.
  void ReportMusic() {
    std::vector<std::pair<const engine::AudioSource*, const engine::AudioClipAsset*>> now;
    if (AudioComponent* audio = GameEntry::Audio())
      for (auto& [key, player] : audio->Musics) {
        engine::AudioSource* p = player.get();
        if (!p || !p->isPlaying() || !p->clip()) continue;
        now.emplace_back(p, p->clip());
        bool before = false;
        for (auto& was : playing_)
          if (was.first == p && was.second == p->clip()) before = true;
        if (!before) engine::Report("music", MusicName(p->clip()));
      }
    playing_ = std::move(now);
  }

  // The background a scene's switch shows or hides: its state when the switch is first seen, then each
  // change.
  void ReportBackground() {
    BackgroundController* live = world_.FindFirst<BackgroundController>();
    engine::Object* shown = live ? live->background.get() : nullptr;
    if (!shown) {
      background_ = {};
      return;
    }
    const bool active = shown->activeSelf();
    if (shown == background_.get() && active == backgroundShown_) return;
    background_ = engine::Ref<engine::Object>(shown);
    backgroundShown_ = active;
    engine::Report("background", shown->name + (active ? " shown" : " hidden"));
  }

  engine::World& world_;
  engine::Ref<engine::Object> background_;
  bool backgroundShown_ = false;
  engine::Ref<engine::VirtualCamera> watched_;
  std::string watchedName_;
  std::vector<std::pair<const engine::AudioSource*, const engine::AudioClipAsset*>> playing_;
};

}  // namespace

std::unique_ptr<engine::System> MakeSceneReporter(engine::World& world) {
  return std::make_unique<SceneReporter>(world);
}
