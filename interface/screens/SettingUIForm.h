// The settings screen: every control acts at once; the record is stored when the screen closes.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"

class SettingUIForm : public UIFormBase {
  ENGINE_TYPE(SettingUIForm, UIFormBase)
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> qualityInfoText;
  engine::Ref<engine::Slider> qualitySlider;
  engine::Ref<engine::Text> volumeInfoText;
  engine::Ref<engine::Slider> volumeSlider;  // 0 to 100
  engine::Ref<engine::Toggle> useBackgroundToggle;
  engine::Ref<engine::Toggle> useVibrateToggle;
  engine::Ref<engine::Toggle> enableTextAnimationToggle;
  engine::Ref<engine::Toggle> enableAutoPlayStoryToggle;

  void OnQualityChanged(float value);
  void OnVolumeChanged(float value);
  void OnUseBackgroundChanged(bool value);
  void OnUseVibrateChanged(bool value);
  void OnEnableTextAnimationChanged(bool value);
  void OnEnableAutoPlayStoryChanged(bool value);
  void OnCloseButtonClick();

  void Awake() override;
  void OnDestroy() override;
  void OnOpen() override;
  void Reflect(engine::Archive& a) override;
};

// The name of a quality level as the screen shows it; "逆天" past the known levels.
std::string QualityLevelName(int level);
// A number with one decimal, the midpoint rounded away from zero ("75" -> "75.0", "12.25" -> "12.3").
std::string OneDecimalText(float value);
