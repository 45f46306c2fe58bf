// Named animation states: clips of linear float keyframe tracks on fields of this object or its children, and
// parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/scene_fields.h"
#include "engine/data/archive.h"
#include "engine/scene/object.h"

namespace engine {

// One key: a time in seconds and the field's value then (1 number for a float, 2 or 3 for a vector).
struct AnimKey {
  float time = 0.0f;
  std::vector<float> value;
  void Reflect(Archive& a);
};

// Moves one field of one component. `path` is a child path below the animator's object ("" = the object).
// Beside the interface's fields, those of engine/animation/scene_fields.h.
struct AnimTrack {
  std::string path;
  std::string component;  // "CanvasGroup", "RectTransform", "Transform", "Object", "Light"...
  std::string field;      // "alpha"; "anchoredPosition", "sizeDelta"; "localPosition"; "active"; "color"
  std::vector<AnimKey> keys;
  void Reflect(Archive& a);
};

struct AnimState {
  std::string name;
  bool loop = false;
  float length = 0.0f;  // 0: the last key of any track
  std::vector<AnimTrack> tracks;
  void Reflect(Archive& a);
};

// Plays one state at a time over scaled time. Parameters are kept for whoever reads them; no
// transitions follow from them.
class Animator final : public Behaviour {
  ENGINE_TYPE(Animator, Behaviour)
 public:
  std::vector<AnimState> states;
  std::string defaultState;  // played at start unless a state was played before; "" plays none

  // Restarts the named state and applies its first frame at once; an unknown name is logged and changes
  // nothing.
  void Play(const std::string& stateName);
  bool HasState(std::string_view stateName) const;
  // The playing state's name ("" before any).
  const std::string& currentStateName() const;
  bool IsInState(std::string_view stateName) const {
    return current_ >= 0 && currentStateName() == stateName;
  }
  // Seconds played over the state's length; past 1 a looping state counts its rounds, a finished one stays
  // at 1.
  float normalizedTime() const;

  static int StringToHash(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(int hash, float value) { floats_[hash] = value; }
  float GetFloat(int hash) const;
  void SetBool(int hash, bool value) { bools_[hash] = value; }
  bool GetBool(int hash) const;

  void Start() override;
  void Update() override;
  void Reflect(Archive& a) override;

 private:
  using Setter = void (*)(Component&, const float*);
  struct Binding {
    const AnimTrack* track = nullptr;
    Ref<Component> target;
    Setter set = nullptr;
  };
  void Bind(const AnimState& state);
  void BindSceneTrack(const AnimTrack& track, const std::string& where);
  void Apply(float seconds);
  float Length() const;

  int current_ = -1;
  float time_ = 0.0f;
  bool played_ = false;
  bool finished_ = false;
  std::vector<Binding> bindings_;
  std::vector<SceneFieldBinding> sceneBindings_;  // fields of 3D objects and graphics
  std::unordered_map<int, float> floats_;
  std::unordered_map<int, bool> bools_;  // bools and triggers
};

}  // namespace engine
