#include "engine/timeline/timeline_asset.h"

#include <algorithm>

namespace engine {

void TimelineInterval::Reflect(Archive& a) {
  a("start", start);
  a("end", end);
}

void ActivationTrack::Reflect(Archive& a) {
  a("path", path);
  a("intervals", intervals);
}

void TimelineSound::Reflect(Archive& a) {
  a("time", time);
  a("clip", clip);
  a("volume", volume);
}

void AudioTrack::Reflect(Archive& a) {
  a("path", path);
  a("sounds", sounds);
}

void TimelineSignal::Reflect(Archive& a) {
  a("time", time);
  a("signal", signal);
}

void SignalTrack::Reflect(Archive& a) { a("signals", signals); }

double TimelineAsset::Duration() const {
  if (duration > 0.0f) return duration;
  double end = 0.0;
  for (const AnimTrack& t : animationTracks)
    for (const AnimKey& k : t.keys) end = std::max(end, double(k.time));
  for (const ActivationTrack& t : activationTracks)
    for (const TimelineInterval& i : t.intervals) end = std::max(end, double(i.end));
  for (const AudioTrack& t : audioTracks)
    for (const TimelineSound& s : t.sounds) end = std::max(end, s.time + (s.clip ? s.clip->length() : 0.0));
  for (const SignalTrack& t : signalTracks)
    for (const TimelineSignal& s : t.signals) end = std::max(end, double(s.time));
  return end;
}

void TimelineAsset::Reflect(Archive& a) {
  Asset::Reflect(a);
  a("duration", duration);
  a("animationTracks", animationTracks);
  a("activationTracks", activationTracks);
  a("audioTracks", audioTracks);
  a("signalTracks", signalTracks);
}

}  // namespace engine
