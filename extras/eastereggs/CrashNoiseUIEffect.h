// Tears the image it sits on into flickering colour bands, for the staged-crash look.
#pragma once

#include <memory>

#include "engine/render/ui_material.h"
#include "engine/ui/graphic.h"

class CrashNoiseUIEffect : public engine::Behaviour {
  ENGINE_TYPE(CrashNoiseUIEffect, engine::Behaviour)
 public:
  static constexpr const char* kShaderName = "UI/ChannelNoise";
  static constexpr const char* NoiseStrength = "_NoiseStrength";
  static constexpr const char* NoiseSeed = "_NoiseSeed";
  static constexpr const char* Segment = "_Segment";

  int maxSegment = 50;
  int snap = 10;  // new values every snap-th frame
  float Speed = 3.0f;

  engine::Graphic* image() const { return _image.get(); }
  const engine::UiMaterial* material() const { return noiseMat.get(); }

  void Awake() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<engine::Graphic> _image;
  std::shared_ptr<engine::UiMaterial> noiseMat;
  const engine::UiShader* NoiseShader = nullptr;
};
