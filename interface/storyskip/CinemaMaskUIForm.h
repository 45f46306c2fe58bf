// The letterbox the meta-dialogue fades in and out through its animator's states.
#pragma once

#include <string>

#include "engine/animation/animator.h"

class CinemaMaskUIForm : public engine::Behaviour {
  ENGINE_TYPE(CinemaMaskUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::Animator> maskAnim;
  std::string fadeInAnimName = "FadeIn";
  std::string fadeOutAnimName = "FadeOut";

  // The scene's mask, found once and cached per world; found again once the cached one is gone.
  static CinemaMaskUIForm* CinemaMask();
  // Nothing without a mask or an animator.
  static void ShowCinemaMask();
  static void HideCinemaMask();

  void Reflect(engine::Archive& a) override;
};
