/*
 * Binds sliders and toggles to the shared settings record in both directions. OnOpen pushes the
 * record into the controls; a change in a control comes back through its handler, which updates
 * the record and, where needed, the engine, audio, vibration or event bus. Handlers take effect at
 * once, but the record is saved only by the close button's handler. The two text helpers format
 * the slider labels.
 */
#include "interface/screens/SettingUIForm.h"

#include <charconv>
#include <cmath>

#include "engine/data/archive.h"
#include "engine/render/quality.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventArgs.h"
#include "framework/event/EventComponent.h"
#include "framework/setting/SettingManager.h"
#include "framework/setting/Vibration.h"
#include "interface/screens/ScreenReturn.h"

namespace {
// Returns a reference to the manager's own record, so writes through it change the live settings.
GameSetting& Current() { return SettingManager::Instance()->setting; }

using SliderHandler = void (SettingUIForm::*)(float);
using ToggleHandler = void (SettingUIForm::*)(bool);
// Sliders and toggles need separate tables because their handlers take different argument types,
// float and bool.
struct SliderWiring {
  engine::Ref<engine::Slider> SettingUIForm::*slider;
  SliderHandler handler;
};
struct ToggleWiring {
  engine::Ref<engine::Toggle> SettingUIForm::*toggle;
  ToggleHandler handler;
};
constexpr SliderWiring kSliders[] = {
    {&SettingUIForm::qualitySlider, &SettingUIForm::OnQualityChanged},
    {&SettingUIForm::volumeSlider, &SettingUIForm::OnVolumeChanged},
};
constexpr ToggleWiring kToggles[] = {
    {&SettingUIForm::useBackgroundToggle, &SettingUIForm::OnUseBackgroundChanged},
    {&SettingUIForm::useVibrateToggle, &SettingUIForm::OnUseVibrateChanged},
    {&SettingUIForm::enableTextAnimationToggle, &SettingUIForm::OnEnableTextAnimationChanged},
    {&SettingUIForm::enableAutoPlayStoryToggle, &SettingUIForm::OnEnableAutoPlayStoryChanged},
};

// Takes a percentage, not a fraction: 75 gives "75.0%".
std::string VolumeText(float percent) { return OneDecimalText(percent) + "%"; }
}  // namespace

std::string QualityLevelName(int level) {
  static const char* const kNames[] = {"稀饭", "低端", "一般", "高端", "靓丽", "极致"};
  // Known levels run from 0 to 5; a negative level gets the same fallback name as one that is too
  // high.
  if (level < 0 || level >= int(std::size(kNames))) return "逆天";
  return kNames[level];
}

std::string OneDecimalText(float value) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "∞" : "-∞");
  // The exact decimal expansion first, then the midpoint rounded up by hand: rounding the binary
  // value directly would turn 12.25 into 12.2.
  double magnitude = std::fabs(double(value));
  // Large enough for any float: at most 39 integer digits, the point and 60 decimals.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 60);
  if (ec != std::errc()) return "0.0";
  std::string digits(buf, end);
  size_t dot = digits.find('.');
  // The point is left out so that a carry can run straight through the digits: 12.25 gives "122",
  // the next digit 5 rounds it up to "123", and the point goes back in as "12.3".
  std::string kept = digits.substr(0, dot) + digits.substr(dot + 1, 1);  // integer part and one decimal
  if (digits[dot + 2] >= '5') {
    int i = int(kept.size()) - 1;
    // Trailing nines turn to 0 and pass the carry on. For 9.96 the kept "99" becomes "00", a 1 is
    // put in front, and the result is "10.0".
    for (; i >= 0 && kept[size_t(i)] == '9'; --i) kept[size_t(i)] = '0';
    if (i < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[size_t(i)];
  }
  // A value that rounds to nothing loses its sign: -0.04 gives "0.0", not "-0.0".
  bool zero = kept.find_first_not_of('0') == std::string::npos;
  std::string text = kept.substr(0, kept.size() - 1) + "." + kept.back();
  return (value < 0 && !zero ? "-" : "") + text;
}

void SettingUIForm::Awake() {
  UIFormBase::Awake();
  for (const SliderWiring& w : kSliders)
    if (engine::Slider* s = (this->*w.slider).get()) s->onValueChanged.Add({this, w.handler});
  for (const ToggleWiring& w : kToggles)
    if (engine::Toggle* t = (this->*w.toggle).get()) t->onValueChanged.Add({this, w.handler});
  if (engine::Button* b = closeButton.get()) b->onClick.Add({this, &SettingUIForm::OnCloseButtonClick});
}

// Mirrors Awake over the same tables; a control added to a table is covered by both.
void SettingUIForm::OnDestroy() {
  for (const SliderWiring& w : kSliders)
    if (engine::Slider* s = (this->*w.slider).get()) s->onValueChanged.Remove({this, w.handler});
  for (const ToggleWiring& w : kToggles)
    if (engine::Toggle* t = (this->*w.toggle).get()) t->onValueChanged.Remove({this, w.handler});
  if (engine::Button* b = closeButton.get()) b->onClick.Remove({this, &SettingUIForm::OnCloseButtonClick});
}

void SettingUIForm::OnOpen() {
  // This is the live record, not a copy, so a handler that fires during the calls below writes to
  // the same object that is being read.
  const GameSetting& s = Current();
  // A control only reports a change; the handlers apply what differs.
  if (engine::Slider* q = qualitySlider.get()) q->SetValue(float(s.quality));
  // The record holds the volume as a fraction and the slider as a percentage: 0.75 becomes 75, and
  // OnVolumeChanged divides by 100 on the way back.
  if (engine::Slider* v = volumeSlider.get()) v->SetValue(s.globalVolume * 100.0f);
  if (engine::Toggle* t = useBackgroundToggle.get()) t->SetIsOn(s.useBackground);
  if (engine::Toggle* t = useVibrateToggle.get()) t->SetIsOn(s.useVibration);
  if (engine::Toggle* t = enableTextAnimationToggle.get()) t->SetIsOn(s.enableTextAnimation);
  if (engine::Toggle* t = enableAutoPlayStoryToggle.get()) t->SetIsOn(s.enableAutoPlayStory);
  // A slider that already sat on the stored value reported nothing, so its label would keep the
  // authored text: show the values the sliders hold.
  if (engine::Text* t = qualityInfoText.get())
    if (engine::Slider* q = qualitySlider.get()) t->SetText(QualityLevelName(int(q->value())));
  if (engine::Text* t = volumeInfoText.get())
    if (engine::Slider* v = volumeSlider.get()) t->SetText(VolumeText(v->value()));
}

void SettingUIForm::OnQualityChanged(float value) {
  // The conversion drops any fraction, so 2.9 selects level 2.
  int level = int(value);
  if (engine::Text* t = qualityInfoText.get()) t->SetText(QualityLevelName(level));
  Current().quality = level;
  // The record alone changes nothing on screen; this line passes the level to the engine.
  engine::Quality::Get().level = level;
}

void SettingUIForm::OnVolumeChanged(float value) {
  if (engine::Text* t = volumeInfoText.get()) t->SetText(VolumeText(value));
  AudioComponent* audio = GameEntry::Audio();
  // Without an audio component the label still follows the slider, but the record keeps its old
  // volume.
  if (!audio) return;
  audio->SetGlobalVolume(value / 100.0f);
  // The record takes the volume the audio component reports after the call, so the two agree even
  // if it adjusts the value.
  Current().globalVolume = audio->GlobalVolume();
}

void SettingUIForm::OnUseBackgroundChanged(bool value) {
  // The record is updated before the event is fired, so a listener that reads the settings finds
  // the new value.
  Current().useBackground = value;
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(UseBackgroundSettingChangedEventArgs(value));
}

void SettingUIForm::OnUseVibrateChanged(bool value) {
  Current().useVibration = value;
  // enable() hands out a reference to the switch, which is assigned directly.
  Vibration::enable() = value;
}

void SettingUIForm::OnEnableTextAnimationChanged(bool value) { Current().enableTextAnimation = value; }
void SettingUIForm::OnEnableAutoPlayStoryChanged(bool value) { Current().enableAutoPlayStory = value; }

void SettingUIForm::OnCloseButtonClick() {
  // Saving comes first, while the form is still open; the main menu is asked for after this form
  // has closed.
  SettingManager::Instance()->SaveSetting();
  Close();
  ReopenMainMenuIfInMenu();
}

void SettingUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("closeButton", closeButton);
  a("qualityInfoText", qualityInfoText);
  a("qualitySlider", qualitySlider);
  a("volumeInfoText", volumeInfoText);
  a("volumeSlider", volumeSlider);
  a("useBackgroundToggle", useBackgroundToggle);
  a("useVibrateToggle", useVibrateToggle);
  a("enableTextAnimationToggle", enableTextAnimationToggle);
  a("enableAutoPlayStoryToggle", enableAutoPlayStoryToggle);
}
