#include "app/timeline_report.h"

#include <string>

#include "engine/core/report.h"
#include "world/timeline/TimelineManager.h"

namespace {

std::string NameOf(const engine::TimelineAsset* asset) { return asset ? asset->name : "(none)"; }

class TimelineReporter final : public engine::System {
 public:
  explicit TimelineReporter(engine::World& world) : world_(world) { world_.AddSystem(this); }
  ~TimelineReporter() override {
    world_.RemoveSystem(this);
    Unsubscribe();
  }

  // Before the frame's starts, so the lines come before what the relays set off; after it, for a timeline
  // played in the frame its scene loaded, which is told at once.
  void PollInput() override { Follow(); }
  void EndFrame() override { Follow(); }

 private:
  // A manager that appeared (a scene loaded) is listened to from then on.
  void Follow() {
    TimelineManager* now = world_.FindFirst<TimelineManager>(true);
    if (now == manager_.get()) return;
    Unsubscribe();
    manager_ = engine::Ref<TimelineManager>(now);
    if (!now) return;
    now->OnTimelineStartAction.Add(started_);
    now->OnTimelineCompleteAction.Add(ended_);
    if (now->waiting() && now->director)
      engine::Report("timeline", NameOf(now->director->currentAsset()) + " started");
  }

  void Unsubscribe() {
    if (TimelineManager* m = manager_.get()) {
      m->OnTimelineStartAction.Remove(started_);
      m->OnTimelineCompleteAction.Remove(ended_);
    }
    manager_ = nullptr;
  }

  // Only the manager listened to speaks here.
  void Say(engine::TimelineAsset* t, const char* what) {
    if (manager_) engine::Report("timeline", NameOf(t) + " " + what);
  }

  engine::World& world_;
  engine::Ref<TimelineManager> manager_;
  engine::Delegate<void(engine::TimelineAsset*)> started_{
      [this](engine::TimelineAsset* t) { Say(t, "started"); }, this};
  engine::Delegate<void(engine::TimelineAsset*)> ended_{[this](engine::TimelineAsset* t) { Say(t, "ended"); },
                                                        this};
};

}  // namespace

std::unique_ptr<engine::System> MakeTimelineReporter(engine::World& world) {
  return std::make_unique<TimelineReporter>(world);
}
