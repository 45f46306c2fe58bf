#include "extras/eastereggs/CrashNoiseUIEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

void CrashNoiseUIEffect::Awake() {
  NoiseShader = engine::UiShader::Find(kShaderName);
  _image = GetComponent<engine::Graphic>();
  if (!NoiseShader) {
    engine::LogError(std::string("crash noise: the interface has no shader ") + kShaderName);
    return;
  }
  noiseMat = std::make_shared<engine::UiMaterial>(*NoiseShader);
  if (engine::Graphic* g = _image.get()) g->SetMaterial(noiseMat);
}

void CrashNoiseUIEffect::Update() {
  if (!noiseMat) return;
  // A snap of 0 or less would divide by zero: every frame then.
  const int every = std::max(snap, 1);
  const engine::Time& t = engine::time();
  if (t.frameCount % every != 0) return;
  engine::Random& random = engine::Random::Get();
  const float a = std::max(0.0f, float(std::sin(t.time * random.Range(0.0f, Speed))));
  // Nothing records frames at a fixed capture step here, so that step (which the strength leaves out)
  // is 0.
  noiseMat->SetFloat(NoiseStrength, a);
  noiseMat->SetFloat(NoiseSeed, a - random.Range(0.0f, 1.0f));
  noiseMat->SetInt(Segment, random.Range(0, maxSegment));
}

void CrashNoiseUIEffect::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("maxSegment", maxSegment);
  a("snap", snap);
  a("Speed", Speed);
}
