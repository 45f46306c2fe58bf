/*
 * Drives one state at a time: Update advances the clock, tries transitions when no fade runs, then
 * writes the scene fields and the bones. Play, CrossFade and taken transitions all go through
 * Enter, which rebinds tracks and clip and applies time 0 at once. Two poses exist so the outgoing
 * state's clip can keep running during a fade; scene fields have one set of bindings and switch
 * over immediately. The bindings point into `states` and the model's clips, so reading new content
 * drops them.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh_asset.h"
#include "engine/scene/world.h"

namespace engine {

void AnimKey::Reflect(Archive& a) {
  a("time", time);
  a("value", value);
}

void AnimTrack::Reflect(Archive& a) {
  a("path", path);
  a("component", component);
  a("field", field);
  a("keys", keys);
}

void AnimState::Reflect(Archive& a) {
  a("name", name);
  a("loop", loop);
  a("length", length);
  a("tracks", tracks);
  a("clip", clip);
  a("transitions", transitions);
}

namespace {

// FNV-1a: stable across runs, so hashes may be stored in content.
uint32_t Fnv1a(std::string_view s) {
  uint32_t h = 2166136261u;
  // Unsigned bytes matter: a signed char above 127 would flip the upper 24 bits of the hash too.
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace

int Animator::StringToHash(const std::string& name) { return static_cast<int>(Fnv1a(name)); }

// The name overloads hash and forward, so a value set by name can be read by hash and the other
// way round.
void Animator::SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
float Animator::GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
void Animator::SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
bool Animator::GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
// A trigger is a bool set to true in the same map, so a bool and a trigger of one name share their
// value.
void Animator::SetTrigger(const std::string& name) { SetBool(StringToHash(name), true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(StringToHash(name), false); }

// A parameter never set reads as 0 and is not added to the map.
float Animator::GetFloat(int hash) const {
  auto it = floats_.find(hash);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(int hash) const {
  auto it = bools_.find(hash);
  return it != bools_.end() && it->second;
}

bool Animator::HasState(std::string_view stateName) const {
  return std::any_of(states.begin(), states.end(), [&](const AnimState& s) { return s.name == stateName; });
}

// Returns a reference, hence the static empty string. The upper bound is tested because `states`
// is public and may have shrunk since the state was entered.
const std::string& Animator::currentStateName() const {
  static const std::string none;
  return current_ >= 0 && current_ < int(states.size()) ? states[size_t(current_)].name : none;
}

void Animator::Play(const std::string& stateName) { CrossFade(stateName, 0.0f); }

// With duplicate names the first state in the list is taken.
void Animator::CrossFade(const std::string& stateName, float seconds) {
  auto it =
      std::find_if(states.begin(), states.end(), [&](const AnimState& s) { return s.name == stateName; });
  if (it == states.end()) {
    LogWarning("animator on '" + object().name + "': no state named '" + stateName + "'");
    return;
  }
  Enter(int(it - states.begin()), seconds);
}

// Makes `state` current, with a fade only when one is asked for and something was playing;
// otherwise it is a hard cut. A fade already running is dropped: going to C while A fades into B
// fades from B alone.
void Animator::Enter(int state, float fade) {
  if (fade > 0.0f && current_ >= 0) {
    previous_ = current_;
    previousTime_ = time_;
    // The outgoing bindings move to previousPose_ without being rebuilt; what lands in pose_ is
    // stale and is cleared below.
    std::swap(pose_, previousPose_);
    fade_ = fade;
    fadeTime_ = 0.0f;
  } else {
    previous_ = -1;
    previousPose_.Clear();
  }
  current_ = state;
  time_ = 0.0f;
  // Keeps Start from replacing this state with the default one.
  played_ = true;
  finished_ = false;
  const AnimState& s = states[size_t(state)];
  Bind(s);
  pose_.Clear();
  if (!s.clip.empty()) {
    const std::string where = "animator on '" + object().name + "', state '" + s.name + "': ";
    const MeshAsset* m = model.get();
    const AnimationClip* clip = m ? m->FindClip(s.clip) : nullptr;
    if (!clip)
      LogWarning(where + (m ? "the model has no clip '" + s.clip + "'"
                            : "no model to take clip '" + s.clip + "' from"));
    else
      pose_.Bind(*clip, transform(), where);
  }
  Apply(0.0f);
  ApplyPose();
}

// 0.1 s into a 0.4 s fade gives 0.25.
float Animator::transitionWeight() const {
  if (previous_ < 0 || fade_ <= 0.0f) return 1.0f;
  return std::clamp(fadeTime_ / fade_, 0.0f, 1.0f);
}

// In a 2 s state, 2.5 s played gives 0.5 when looping and 2 when not.
float Animator::ClipTime(int state, float seconds) const {
  const float length = LengthOf(state);
  // The length test keeps fmod from dividing by zero, which would give NaN.
  if (states[size_t(state)].loop && length > 0.0f) return std::fmod(seconds, length);
  return std::min(seconds, length);
}

void Animator::ApplyPose() {
  const bool fading = previous_ >= 0 && previousPose_.clip();
  if (!pose_.clip()) {
    // The new state has no clip to blend towards, so the old one plays on unweighted until the
    // fade ends.
    if (fading) previousPose_.Apply(ClipTime(previous_, previousTime_));
    return;
  }
  if (fading)
    pose_.ApplyBlended(ClipTime(current_, time_), previousPose_, ClipTime(previous_, previousTime_),
                       transitionWeight());
  else
    pose_.Apply(ClipTime(current_, time_));
}

// Takes at most one transition, in list order. Progress is read once up front, so all candidates
// are judged at the same moment.
bool Animator::TryTransitions() {
  const float progress = normalizedTime();
  auto indexOf = [&](const std::string& name) {
    for (size_t i = 0; i < states.size(); ++i)
      if (states[i].name == name) return int(i);
    return -1;
  };
  auto take = [&](const AnimTransition& t) {
    const int to = indexOf(t.to);
    if (to < 0 || !TransitionReady(t, *this, progress)) return false;
    // Reached only for the transition being taken; candidates that were not ready consume nothing.
    ConsumeTriggers(t, *this);
    Enter(to, t.duration);
    return true;
  };
  // Skipping the current state stops a condition that stays true from restarting it again and
  // again. A state's own transitions, below, may lead back to itself.
  for (const AnimTransition& t : anyStateTransitions)
    if (indexOf(t.to) != current_ && take(t)) return true;
  for (const AnimTransition& t : states[size_t(current_)].transitions)
    if (take(t)) return true;
  return false;
}

// Maps the bone to a joint name, then searches the hierarchy. Nothing is cached, so each call
// walks the tree again.
Transform* Animator::GetBoneTransform(HumanoidBone bone) const {
  auto it = std::find_if(humanBones.begin(), humanBones.end(),
                         [&](const HumanoidBoneName& b) { return b.bone == bone; });
  if (it == humanBones.end()) return nullptr;
  // Depth first below the animator's object: joint names are unique in a skeleton.
  auto find = [&](auto& self, Transform& t) -> Transform* {
    for (int i = 0; i < t.childCount(); ++i) {
      Transform* c = t.GetChild(i);
      // An object that is no longer alive is skipped together with everything below it.
      if (!c->object().alive()) continue;
      if (c->object().name == it->joint) return c;
      if (Transform* deeper = self(self, *c)) return deeper;
    }
    return nullptr;
  };
  return find(find, transform());
}

// The bindings keep pointers to these tracks, so `state` must be an element of `states`, not a
// temporary copy.
void Animator::Bind(const AnimState& state) {
  sceneBindings_.clear();
  for (const AnimTrack& track : state.tracks)
    BindSceneTrack(track, "animator on '" + object().name + "', state '" + state.name + "': ");
}

// A track that cannot be bound is logged and left out; the state's other tracks still play.
void Animator::BindSceneTrack(const AnimTrack& track, const std::string& where) {
  Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
  SceneFieldBinding b;
  std::string why;
  if (!FindSceneField(track.component, track.field))
    why = "cannot animate " + track.component + "." + track.field;
  else if (!t)
    why = "no child '" + track.path + "'";
  else if (BindSceneField(track, t->object(), b, why))
    sceneBindings_.push_back(b);
  if (!why.empty()) LogWarning(where + why);
}

float Animator::Length() const { return current_ < 0 ? 0.0f : LengthOf(current_); }

// An explicit length wins. Otherwise the latest end counts: tracks ending at 1.2 s with a 2 s clip
// give 2 s.
float Animator::LengthOf(int state) const {
  const AnimState& s = states[size_t(state)];
  if (s.length > 0.0f) return s.length;
  float end = 0.0f;
  for (const AnimTrack& t : s.tracks)
    for (const AnimKey& k : t.keys) end = std::max(end, k.time);
  // Clip durations come from the bound poses, so they count only for the current and the fading
  // state.
  if (state == current_ && pose_.clip()) end = std::max(end, pose_.clip()->duration);
  if (state == previous_ && previousPose_.clip()) end = std::max(end, previousPose_.clip()->duration);
  return end;
}

void Animator::Apply(float seconds) {
  for (const SceneFieldBinding& b : sceneBindings_) b.Apply(seconds);
}

float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  const float length = Length();
  // A state without length counts as fully played, which also avoids dividing by zero.
  if (length <= 0.0f) return 1.0f;
  return finished_ ? 1.0f : time_ / length;
}

void Animator::Start() {
  if (!played_ && !defaultState.empty()) Play(defaultState);
}

// Time moves before transitions are tried, so they see this frame's progress.
void Animator::Update() {
  if (current_ < 0) return;
  const float dt = world().time.deltaTime;
  time_ += dt;
  if (previous_ >= 0) {
    previousTime_ += dt;
    fadeTime_ += dt;
    // The frame that ends a fade tries no transition; the next Update is the first that can.
    if (fadeTime_ >= fade_) {
      previous_ = -1;
      previousPose_.Clear();
    }
  } else if (TryTransitions()) {
    return;  // the new state's first frame is applied
  }
  if (!finished_) {
    const AnimState& state = states[size_t(current_)];
    const float length = Length();
    if (state.loop && length > 0.0f) {
      Apply(std::fmod(time_, length));
    } else if (time_ >= length) {
      // The last frame once, then the fields are left to others.
      finished_ = true;
      Apply(length);
    } else {
      Apply(time_);
    }
  }
  // Outside the finished test on purpose: bones are set again each frame, while scene fields are
  // released.
  ApplyPose();
}

void Animator::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("states", states);
  a("defaultState", defaultState);
  a("model", model);
  a("anyStateTransitions", anyStateTransitions);
  a("humanBones", humanBones);
  if (a.reading()) {
    // New content: what was bound points into the old lists.
    sceneBindings_.clear();
    current_ = -1;
    previous_ = -1;
    pose_.Clear();
    previousPose_.Clear();
    finished_ = false;
    // Runs after all the fields above are read, because HasState searches the newly read `states`.
    auto check = [&](const char* field, const std::vector<AnimTransition>& list) {
      for (const AnimTransition& t : list)
        if (!HasState(t.to)) a.Fail(field, "a transition goes to '" + t.to + "', which is no state");
    };
    check("anyStateTransitions", anyStateTransitions);
    for (const AnimState& st : states) {
      check("states", st.transitions);
      if (st.clip.empty()) continue;
      if (!model)
        a.Fail("model", "state '" + st.name + "' plays clip '" + st.clip + "' but no model is named");
      if (!model->FindClip(st.clip))
        a.Fail("states",
               "state '" + st.name + "' plays clip '" + st.clip + "', which the model does not hold");
    }
  }
}

}  // namespace engine
