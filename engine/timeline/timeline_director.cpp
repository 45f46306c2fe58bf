#include "engine/timeline/timeline_director.h"

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/scene/world.h"

namespace engine {

void TimelineSignalReaction::Reflect(Archive& a) {
  a("signal", signal);
  a("reaction", reaction);
}

double TimelineDirector::duration() const {
  const TimelineAsset* asset = playableAsset.get();
  return asset ? asset->Duration() : 0.0;
}

Object* TimelineDirector::FindByPath(const std::string& path) const {
  if (path.empty()) return &object();
  const Scene* scene = object().scene();
  if (!scene) return nullptr;
  const size_t slash = path.find('/');
  const std::string_view first = std::string_view(path).substr(0, slash);
  // Inactive objects too: an activation track is how they come on.
  for (const auto& root : scene->roots()) {
    if (!root->alive() || root->name != first) continue;
    if (slash == std::string::npos) return root.get();
    if (Transform* t = root->transform().Find(std::string_view(path).substr(slash + 1))) return &t->object();
  }
  return nullptr;
}

void TimelineDirector::Bind(const TimelineAsset& asset) {
  fields_.clear();
  activations_.clear();
  sounds_.clear();
  const std::string where = "timeline '" + asset.name + "' on '" + object().name + "': ";
  for (const AnimTrack& track : asset.animationTracks) {
    Object* target = FindByPath(track.path);
    SceneFieldBinding b;
    std::string why;
    if (!target)
      why = "no object '" + track.path + "'";
    else if (BindSceneField(track, *target, b, why))
      fields_.push_back(b);
    if (!why.empty()) LogWarning(where + why);
  }
  for (const ActivationTrack& track : asset.activationTracks) {
    if (Object* target = FindByPath(track.path))
      activations_.push_back({&track, Ref<Object>(target)});
    else
      LogWarning(where + "no object '" + track.path + "'");
  }
  for (const AudioTrack& track : asset.audioTracks) {
    Object* target = FindByPath(track.path);
    AudioSource* source = target ? target->GetComponent<AudioSource>() : nullptr;
    if (source)
      sounds_.push_back({&track, Ref<AudioSource>(source)});
    else
      LogWarning(where +
                 (target ? "'" + target->name + "' has no AudioSource" : "no object '" + track.path + "'"));
  }
}

void TimelineDirector::Play(TimelineAsset* asset) {
  playableAsset = Ref<TimelineAsset>(asset);
  Play();
}

void TimelineDirector::Play() {
  TimelineAsset* asset = playableAsset.get();
  if (!asset) {
    LogWarning("timeline director on '" + object().name + "': no timeline to play");
    return;
  }
  Bind(*asset);
  playing_ = true;
  time_ = 0.0;
  const unsigned run = ++run_;
  Evaluate(-1.0, 0.0);
  // A timeline of no length is over at once, unless it holds or loops on its only frame.
  if (run == run_ && duration() <= 0.0 && wrapMode == TimelineWrapMode::None) Stop();
}

void TimelineDirector::Stop() {
  ++run_;
  playing_ = false;
  time_ = 0.0;
}

void TimelineDirector::Evaluate(double from, double to) {
  const TimelineAsset* asset = playableAsset.get();
  if (!asset) return;
  const float at = float(to);
  for (const SceneFieldBinding& b : fields_) b.Apply(at);
  for (const Activation& a : activations_) {
    Object* o = a.object.get();
    if (!o) continue;
    bool on = false;
    for (const TimelineInterval& i : a.track->intervals) on = on || (at >= i.start && at <= i.end);
    o->SetActive(on);
  }
  auto passes = [&](float t) { return t > from && t <= to; };
  for (const Sounds& s : sounds_)
    for (const TimelineSound& sound : s.track->sounds) {
      AudioSource* source = s.source.get();
      if (!source || !sound.clip || !passes(sound.time)) continue;
      source->PlayOneShot(sound.clip.get(), sound.volume);
      Report("sound", "timeline " + sound.clip->name);
    }
  // A reaction may stop or restart this timeline: what follows its signal is then left out.
  const unsigned run = run_;
  for (const SignalTrack& track : asset->signalTracks)
    for (const TimelineSignal& s : track.signals)
      if (run == run_ && passes(s.time)) Signal(s.signal);
}

void TimelineDirector::Signal(const std::string& name) {
  // Copied: a reaction may change the list.
  const std::vector<TimelineSignalReaction> reactions = signalReactions;
  for (const TimelineSignalReaction& r : reactions)
    if (r.signal == name) r.reaction.Invoke();
}

void TimelineDirector::Update() {
  if (!playing_ || !playableAsset.get()) return;
  const double length = duration();
  const double dt = world().time.deltaTime;
  if (dt <= 0.0) return;  // paused: nothing moves, nothing passes
  const unsigned run = run_;
  double from = time_;
  time_ += dt;
  if (time_ < length) {
    Evaluate(from, time_);
    return;
  }
  switch (wrapMode) {
    case TimelineWrapMode::Hold:
      time_ = length;
      Evaluate(from, length);
      break;
    case TimelineWrapMode::None:
      Evaluate(from, length);
      if (run == run_) Stop();
      break;
    case TimelineWrapMode::Loop:
      if (length <= 0.0) {
        time_ = 0.0;
        break;
      }
      // Each round ends, then the next begins with what lies at its time 0.
      while (run == run_ && time_ >= length) {
        Evaluate(from, length);
        if (run != run_) return;
        time_ -= length;
        from = -1.0;
      }
      if (run == run_) Evaluate(from, time_);
      break;
  }
}

void TimelineDirector::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("playableAsset", playableAsset);
  a("wrapMode", wrapMode);
  a("signalReactions", signalReactions);
}

}  // namespace engine
