// Named animation states: clips of linear float keyframe tracks on fields of this object or its children, and
// clips of a model's bone transforms; parameters, and transitions between the states that follow them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/humanoid.h"
#include "engine/animation/pose.h"
#include "engine/animation/scene_fields.h"
#include "engine/animation/transitions.h"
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
  std::string
      component;      // "CanvasGroup", "RectTransform", "SpriteRenderer", "Transform", "Object", "Light"...
  std::string field;  // "alpha"; "anchoredPosition", "sizeDelta"; "frame" (held, not blended);
                      // "localPosition"; "active"; "color"
  std::vector<AnimKey> keys;
  void Reflect(Archive& a);
};

struct AnimState {
  std::string name;
  bool loop = false;
  float length = 0.0f;  // 0: the last key of any track, or the clip's length
  std::vector<AnimTrack> tracks;
  std::string clip{};  // a clip of the animator's model, played on the bones below the animator's object
  std::vector<AnimTransition> transitions{};  // tried in order, after those of any state
  void Reflect(Archive& a);
};

class MeshAsset;

// Plays one state at a time over scaled time, in Update: a behaviour's LateUpdate sees this frame's
// pose and may turn bones on top of it (the next Update sets the pose afresh), and skinned meshes are
// bent after every LateUpdate. Each frame, once the state's time has moved on, the first transition
// whose conditions hold (any-state transitions first) starts a cross-fade into its state; none is
// tried while a fade runs. A finished state leaves its fields to others but holds its bones' last pose.
class Animator final : public Behaviour {
  ENGINE_TYPE(Animator, Behaviour)
 public:
  std::vector<AnimState> states;
  std::string defaultState;  // played at start unless a state was played before; "" plays none
  Ref<MeshAsset> model;      // whose clips the states name
  // Taken from whichever state plays, except into the state already playing.
  std::vector<AnimTransition> anyStateTransitions;
  // The model's joints for the humanoid bones code asks for.
  std::vector<HumanoidBoneName> humanBones;

  // The object of that humanoid bone below the animator's, or nothing when the map or the model lacks it.
  Transform* GetBoneTransform(HumanoidBone bone) const;
  // Starts the named state while the one playing fades out over `seconds`.
  void CrossFade(const std::string& stateName, float seconds);
  bool IsInTransition() const { return previous_ >= 0; }
  // How far the fade has gone, 0 to 1 (1 when none runs).
  float transitionWeight() const;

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
  void SetTrigger(int hash) { bools_[hash] = true; }
  void ResetTrigger(int hash) { bools_[hash] = false; }

  void Start() override;
  void Update() override;
  void Reflect(Archive& a) override;

 private:
  void Bind(const AnimState& state);
  void BindSceneTrack(const AnimTrack& track, const std::string& where);
  void Apply(float seconds);
  float Length() const;
  float LengthOf(int state) const;
  // The clip's time for a state played `seconds`.
  float ClipTime(int state, float seconds) const;
  void Enter(int state, float fade);
  void ApplyPose();
  bool TryTransitions();

  int current_ = -1;
  int previous_ = -1;  // the state fading out, -1 when no fade runs
  float previousTime_ = 0.0f;
  float fade_ = 0.0f;  // seconds the fade lasts
  float fadeTime_ = 0.0f;
  ClipPose pose_;
  ClipPose previousPose_;
  float time_ = 0.0f;
  bool played_ = false;
  bool finished_ = false;
  std::vector<SceneFieldBinding> sceneBindings_;
  std::unordered_map<int, float> floats_;
  std::unordered_map<int, bool> bools_;  // bools and triggers
};

}  // namespace engine
