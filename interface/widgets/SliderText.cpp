/*
 * Writes a slider's value and maximum into a label whenever the slider reports a change; the label
 * keeps its own text until the first such event. DefaultNumberText does the formatting and holds
 * no state.
 */
#include "interface/widgets/SliderText.h"

#include <charconv>
#include <cmath>

std::string DefaultNumberText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Catches negative zero too, which to_chars would write as "-0".
  if (value == 0.0f) return "0";
  char buf[64];
  const float magnitude = std::fabs(value);
  if (magnitude >= 1e-5f && magnitude < 1e7f) {
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, r.ptr);
  }
  // Reached for magnitudes below 1e-5 or from 1e7 up: 1e7 gives "1e+07", then "1E+07".
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string s(buf, r.ptr);
  // "1.5e-07" becomes "1.5E-07".
  const size_t e = s.find('e');
  if (e != std::string::npos) s[e] = 'E';
  return s;
}

void SliderText::Awake() {
  if (engine::Slider* s = slider.get()) s->onValueChanged.Add({this, &SliderText::OnValueChanged});
}

void SliderText::OnDestroy() {
  if (engine::Slider* s = slider.get()) s->onValueChanged.Remove({this, &SliderText::OnValueChanged});
}

void SliderText::OnValueChanged(float value) {
  engine::Text* label = glrText.get();
  engine::Slider* s = slider.get();
  if (!label || !s) return;
  label->SetText(DefaultNumberText(value) + "/" + DefaultNumberText(s->maxValue()));
}

void SliderText::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("slider", slider);
  a("glrText", glrText);
}
