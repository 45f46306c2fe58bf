#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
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
}

namespace {

// The fields a track may move: an explicit table keeps a frame's writes to a few direct calls.
struct FieldSetter {
  const char* component;
  const char* field;
  int size;
  void (*set)(Component&, const float*);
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
};

const TypeInfo* SetterType(std::string_view component) {
  if (component == "CanvasGroup") return &TypeOf<CanvasGroup>();
  if (component == "RectTransform") return &TypeOf<RectTransform>();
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

void Animator::Play(const std::string& stateName) {
  auto it =
      std::find_if(states.begin(), states.end(), [&](const AnimState& s) { return s.name == stateName; });
  if (it == states.end()) {
    LogWarning("animator on '" + object().name + "': no state named '" + stateName + "'");
    return;
  }
  current_ = int(it - states.begin());
  time_ = 0.0f;
  played_ = true;
  finished_ = false;
  Bind(*it);
  Apply(0.0f);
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
    bindings_.push_back({&track, Ref<Component>(target), setter->set});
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

float Animator::Length() const {
  if (current_ < 0) return 0.0f;
  const AnimState& s = states[size_t(current_)];
  if (s.length > 0.0f) return s.length;
  float end = 0.0f;
  for (const AnimTrack& t : s.tracks)
    for (const AnimKey& k : t.keys) end = std::max(end, k.time);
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
  if (current_ < 0 || finished_) return;
  const AnimState& state = states[size_t(current_)];
  const float length = Length();
  time_ += world().time.deltaTime;
  if (state.loop && length > 0.0f) {
    Apply(std::fmod(time_, length));
    return;
  }
  if (time_ >= length) {
    // The last frame once, then the fields are left to others.
    finished_ = true;
    Apply(length);
    return;
  }
  Apply(time_);
}

void Animator::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("states", states);
  a("defaultState", defaultState);
  if (a.reading()) {
    // New content: what was bound points into the old lists.
    bindings_.clear();
    sceneBindings_.clear();
    current_ = -1;
    finished_ = false;
  }
}

}  // namespace engine
