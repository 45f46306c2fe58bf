// A label that shows a slider's value over its maximum, "value/max".
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

class SliderText : public engine::Behaviour {
  ENGINE_TYPE(SliderText, engine::Behaviour)
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> glrText;

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnValueChanged(float value);
};

// A number as the default number format writes it: the shortest text that reads back the same,
// without exponent from 1e-5 up to 1e7 (a float's seven digits), else with "E+XX"/"E-XX"; independent of the
// locale.
std::string DefaultNumberText(float value);
