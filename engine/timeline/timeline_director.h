// Plays a timeline asset on the objects of its scene over scaled game time, so a paused game holds it.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/scene_fields.h"
#include "engine/audio/source.h"
#include "engine/core/enum_values.h"
#include "engine/events/bound.h"
#include "engine/scene/object.h"
#include "engine/timeline/timeline_asset.h"

namespace engine {

// What happens at the end: stay on the last frame and keep playing, start again, or apply the last frame
// once and stop.
enum class TimelineWrapMode { Hold = 0, Loop = 1, None = 2 };
ENGINE_ENUM_VALUES(TimelineWrapMode, Hold, Loop, None)

// A wired event raised when a signal of this name passes.
struct TimelineSignalReaction {
  std::string signal;
  BoundEvent reaction;
  void Reflect(Archive& a);
};

class TimelineDirector final : public Behaviour {
  ENGINE_TYPE(TimelineDirector, Behaviour)
 public:
  Ref<TimelineAsset> playableAsset;
  TimelineWrapMode wrapMode = TimelineWrapMode::None;
  std::vector<TimelineSignalReaction> signalReactions;

  // The current asset from its start, its first frame applied at once; what lies at time 0 happens now.
  void Play();
  void Play(TimelineAsset* asset);
  // Stops where it is and goes back to time 0; the objects keep what they were given.
  void Stop();

  bool isPlaying() const { return playing_; }
  TimelineAsset* currentAsset() const { return playableAsset.get(); }
  // Seconds of the current asset (0 without one).
  double duration() const;
  double time() const { return time_; }

  void Update() override;
  void Reflect(Archive& a) override;

 private:
  struct Activation {
    const ActivationTrack* track;
    Ref<Object> object;
  };
  struct Sounds {
    const AudioTrack* track;
    Ref<AudioSource> source;
  };

  Object* FindByPath(const std::string& path) const;
  void Bind(const TimelineAsset& asset);
  // Applies the tracks at `to` and starts what lies after `from`, up to and with `to`.
  void Evaluate(double from, double to);
  void Signal(const std::string& name);

  unsigned run_ = 0;  // counts Play and Stop, so a reaction that calls one ends the evaluation under way
  bool playing_ = false;
  double time_ = 0.0;
  std::vector<SceneFieldBinding> fields_;
  std::vector<Activation> activations_;
  std::vector<Sounds> sounds_;
};

}  // namespace engine
