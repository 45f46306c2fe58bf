// A cut-scene as content: tracks of keyed fields on objects found by path, intervals in which objects are
// active, sounds started at a time, and named signals raised at a time.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/source.h"
#include "engine/data/asset.h"

namespace engine {

// An object's path: the name of a root of the director's scene, then child names, separated by "/"; ""
// is the director's own object.

// The object is active from `start` to `end`, both included, so an interval that ends with the timeline
// leaves it on.
struct TimelineInterval {
  float start = 0.0f;
  float end = 0.0f;
  void Reflect(Archive& a);
};

// Outside every interval the object is inactive while the timeline plays.
struct ActivationTrack {
  std::string path;
  std::vector<TimelineInterval> intervals;
  void Reflect(Archive& a);
};

struct TimelineSound {
  float time = 0.0f;
  Ref<AudioClipAsset> clip;
  float volume = 1.0f;
  void Reflect(Archive& a);
};

// Plays its sounds as one-shots of the audio source on the object at `path`.
struct AudioTrack {
  std::string path;
  std::vector<TimelineSound> sounds;
  void Reflect(Archive& a);
};

struct TimelineSignal {
  float time = 0.0f;
  std::string signal;  // the name the director's reactions answer to
  void Reflect(Archive& a);
};

struct SignalTrack {
  std::vector<TimelineSignal> signals;
  void Reflect(Archive& a);
};

class TimelineAsset final : public Asset {
  ENGINE_TYPE(TimelineAsset, Asset)
 public:
  float duration = 0.0f;  // seconds; 0: up to the last thing on any track
  // Keys in the animator's form; `path` as above, and any field of engine/animation/scene_fields.h.
  std::vector<AnimTrack> animationTracks;
  std::vector<ActivationTrack> activationTracks;
  std::vector<AudioTrack> audioTracks;
  std::vector<SignalTrack> signalTracks;

  // Seconds: `duration` when set, else the latest key, interval end, sound end or signal.
  double Duration() const;

  void Reflect(Archive& a) override;
};

}  // namespace engine
