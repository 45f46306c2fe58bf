// One statistic's bar: a slider with a value text, styled by the statistic's look and refreshed by its
// notices.
#pragma once

#include <string>

#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "state/characteristic/CharacteristicUnit.h"

class CharacteristicUnitValueUI : public engine::Behaviour {
  ENGINE_TYPE(CharacteristicUnitValueUI, engine::Behaviour)
 public:
  engine::Ref<engine::Slider> valueSlider;
  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::UiImage> backGroundImage;
  engine::Ref<CharacteristicUnit> _characteristicUnitunit;

  // Shows `unit` and follows its three notices for the life of this bar.
  void Init(CharacteristicUnit* unit);
  // The slider's range from the unit's maximum, then the look and the value at the end of the frame.
  void OnInit();
  // Slider value from the unit; the text "value/maximum" in plain decimals.
  void UpdateValueUI();
  // Pictures and colours from the unit's look (nothing changes for a unit without one).
  void UpdateUIConfig();
  engine::Routine WaitUpdateUI();

  void OnValueAddHandler(CharacteristicUnit* unit);
  void OnValueLessHandler(CharacteristicUnit* unit);
  void onValueUpdateHandler(CharacteristicUnit* unit);

  void Reflect(engine::Archive& a) override;

  // A number the way the bar writes it: the shortest decimal that reads back as the same float.
  static std::string PlainNumber(float value);

 private:
  void Refresh(CharacteristicUnit* unit);
};
