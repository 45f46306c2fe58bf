#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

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

// The fields a track may move: an explicit table keeps a frame's writes to a few direct calls.
struct FieldSetter {
  const char* component;
  const char* field;
  int size;
  void (*set)(Component&, const float*);
  bool stepped = false;  // holds each key's value until the next (frame numbers)
};

const FieldSetter kSetters[] = {
    {"CanvasGroup", "alpha", 1,
     [](Component& c, const float* v) { static_cast<CanvasGroup&>(c).alpha = v[0]; }},
    {"RectTransform", "anchoredPosition", 2,
     [](Component& c, const float* v) {
       static_cast<RectTransform&>(c).SetAnchoredPosition({v[0], v[1]});
     }},
    {"RectTransform", "sizeDelta", 2,
     [](Component& c, const float* v) {
       static_cast<RectTransform&>(c).SetSizeDelta({v[0], v[1]});
     }},
    {"SpriteRenderer", "frame", 1,
     [](Component& c, const float* v) { static_cast<SpriteRenderer&>(c).frame = int(std::lround(v[0])); },
     true},
};

const TypeInfo* SetterType(std::string_view component) {
  if (component == "CanvasGroup") return &TypeOf<CanvasGroup>();
  if (component == "RectTransform") return &TypeOf<RectTransform>();
  if (component == "SpriteRenderer") return &TypeOf<SpriteRenderer>();
  return nullptr;
}

// FNV-1a: stable across runs, so hashes may be stored in content.
uint32_t Fnv1a(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace

int Animator::StringToHash(const std::string& name) { return static_cast<int>(Fnv1a(name)); }

void Animator::SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
float Animator::GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
void Animator::SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
bool Animator::GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
void Animator::SetTrigger(const std::string& name) { SetBool(StringToHash(name), true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(StringToHash(name), false); }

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

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return current_ >= 0 && current_ < int(states.size()) ? states[size_t(current_)].name : none;
}

void Animator::Play(const std::string& stateName) { CrossFade(stateName, 0.0f); }

void Animator::CrossFade(const std::string& stateName, float seconds) {
  auto it =
      std::find_if(states.begin(), states.end(), [&](const AnimState& s) { return s.name == stateName; });
  if (it == states.end()) {
    LogWarning("animator on '" + object().name + "': no state named '" + stateName + "'");
    return;
  }
  Enter(int(it - states.begin()), seconds);
}

void Animator::Enter(int state, float fade) {
  if (fade > 0.0f && current_ >= 0) {
    previous_ = current_;
    previousTime_ = time_;
    std::swap(pose_, previousPose_);
    fade_ = fade;
    fadeTime_ = 0.0f;
  } else {
    previous_ = -1;
    previousPose_.Clear();
  }
  current_ = state;
  time_ = 0.0f;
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

float Animator::transitionWeight() const {
  if (previous_ < 0 || fade_ <= 0.0f) return 1.0f;
  return std::clamp(fadeTime_ / fade_, 0.0f, 1.0f);
}

float Animator::ClipTime(int state, float seconds) const {
  const float length = LengthOf(state);
  if (states[size_t(state)].loop && length > 0.0f) return std::fmod(seconds, length);
  return std::min(seconds, length);
}

void Animator::ApplyPose() {
  const bool fading = previous_ >= 0 && previousPose_.clip();
  if (!pose_.clip()) {
    if (fading) previousPose_.Apply(ClipTime(previous_, previousTime_));
    return;
  }
  if (fading)
    pose_.ApplyBlended(ClipTime(current_, time_), previousPose_, ClipTime(previous_, previousTime_),
                       transitionWeight());
  else
    pose_.Apply(ClipTime(current_, time_));
}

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
    ConsumeTriggers(t, *this);
    Enter(to, t.duration);
    return true;
  };
  for (const AnimTransition& t : anyStateTransitions)
    if (indexOf(t.to) != current_ && take(t)) return true;
  for (const AnimTransition& t : states[size_t(current_)].transitions)
    if (take(t)) return true;
  return false;
}

Transform* Animator::GetBoneTransform(HumanoidBone bone) const {
  auto it = std::find_if(humanBones.begin(), humanBones.end(),
                         [&](const HumanoidBoneName& b) { return b.bone == bone; });
  if (it == humanBones.end()) return nullptr;
  // Depth first below the animator's object: joint names are unique in a skeleton.
  auto find = [&](auto& self, Transform& t) -> Transform* {
    for (int i = 0; i < t.childCount(); ++i) {
      Transform* c = t.GetChild(i);
      if (!c->object().alive()) continue;
      if (c->object().name == it->joint) return c;
      if (Transform* deeper = self(self, *c)) return deeper;
    }
    return nullptr;
  };
  return find(find, transform());
}

void Animator::Bind(const AnimState& state) {
  bindings_.clear();
  sceneBindings_.clear();
  for (const AnimTrack& track : state.tracks) {
    const std::string where = "animator on '" + object().name + "', state '" + state.name + "': ";
    const FieldSetter* setter = nullptr;
    for (const FieldSetter& s : kSetters)
      if (track.component == s.component && track.field == s.field) setter = &s;
    if (!setter) {
      BindSceneTrack(track, where);
      continue;
    }
    if (track.keys.empty() || std::any_of(track.keys.begin(), track.keys.end(), [&](const AnimKey& k) {
          return int(k.value.size()) != setter->size;
        })) {
      LogWarning(where + track.component + "." + track.field + " needs keys of " +
                 std::to_string(setter->size) + " number(s)");
      continue;
    }
    if (!std::is_sorted(track.keys.begin(), track.keys.end(),
                        [](const AnimKey& x, const AnimKey& y) { return x.time < y.time; })) {
      LogWarning(where + track.component + "." + track.field + " has keys out of time order");
      continue;
    }
    Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!t) {
      LogWarning(where + "no child '" + track.path + "'");
      continue;
    }
    Component* target = nullptr;
    const TypeInfo* type = SetterType(track.component);
    for (const auto& c : t->object().components())
      if (c->alive() && c->Type().IsA(*type)) {
        target = c.get();
        break;
      }
    if (!target) {
      LogWarning(where + "'" + t->object().name + "' has no " + track.component);
      continue;
    }
    bindings_.push_back({&track, Ref<Component>(target), setter->set, setter->stepped});
  }
}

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

float Animator::LengthOf(int state) const {
  const AnimState& s = states[size_t(state)];
  if (s.length > 0.0f) return s.length;
  float end = 0.0f;
  for (const AnimTrack& t : s.tracks)
    for (const AnimKey& k : t.keys) end = std::max(end, k.time);
  if (state == current_ && pose_.clip()) end = std::max(end, pose_.clip()->duration);
  if (state == previous_ && previousPose_.clip()) end = std::max(end, previousPose_.clip()->duration);
  return end;
}

void Animator::Apply(float seconds) {
  float v[4];
  for (const Binding& b : bindings_) {
    Component* target = b.target.get();
    if (!target) continue;
    const std::vector<AnimKey>& keys = b.track->keys;
    const size_t n = keys.front().value.size();
    // Keys are authored in time order; the last one not after `seconds` starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                 [](float s, const AnimKey& k) { return s < k.time; });
    if (next == keys.begin()) {
      std::copy_n(keys.front().value.begin(), n, v);
    } else if (next == keys.end()) {
      std::copy_n(keys.back().value.begin(), n, v);
    } else if (b.stepped) {
      std::copy_n((next - 1)->value.begin(), n, v);
    } else {
      const AnimKey& a = *(next - 1);
      const AnimKey& z = *next;
      const float span = z.time - a.time;
      const float f = span > 0.0f ? (seconds - a.time) / span : 1.0f;
      for (size_t i = 0; i < n; ++i) v[i] = a.value[i] + (z.value[i] - a.value[i]) * f;
    }
    b.set(*target, v);
  }
  for (const SceneFieldBinding& b : sceneBindings_) b.Apply(seconds);
}

float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  const float length = Length();
  if (length <= 0.0f) return 1.0f;
  return finished_ ? 1.0f : time_ / length;
}

void Animator::Start() {
  if (!played_ && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
  if (current_ < 0) return;
  const float dt = world().time.deltaTime;
  time_ += dt;
  if (previous_ >= 0) {
    previousTime_ += dt;
    fadeTime_ += dt;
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
    bindings_.clear();
    sceneBindings_.clear();
    current_ = -1;
    previous_ = -1;
    pose_.Clear();
    previousPose_.Clear();
    finished_ = false;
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
