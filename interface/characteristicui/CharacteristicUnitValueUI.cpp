/*
 * Keeps one statistic's bar in step with its unit. Init stores the unit, subscribes to the
 * manager's three notices and has OnInit set the slider's maximum; look and value follow at the
 * end of the frame. From then on each notice goes through Refresh, which ignores other units and
 * rewrites the value and text. The text is read back from the slider, so the slider has to be
 * updated first.
 */
#include "interface/characteristicui/CharacteristicUnitValueUI.h"

#include <charconv>

#include "state/characteristic/CharacteristicManager.h"

// Fixed format avoids exponents: 5.0f gives "5", 0.1f gives "0.1" and 1e10f gives "10000000000".
// The 64 characters hold the longest result a finite float can produce.
std::string CharacteristicUnitValueUI::PlainNumber(float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

void CharacteristicUnitValueUI::Init(CharacteristicUnit* unit) {
  // Stored before subscribing, since Refresh compares each notice's unit with this reference.
  _characteristicUnitunit = unit;
  CharacteristicManager* manager = CharacteristicManager::Instance();
  manager->onValueAdd.Add({this, &CharacteristicUnitValueUI::OnValueAddHandler});
  manager->onValueLess.Add({this, &CharacteristicUnitValueUI::OnValueLessHandler});
  manager->onValueUpdate.Add({this, &CharacteristicUnitValueUI::onValueUpdateHandler});
  OnInit();
}

void CharacteristicUnitValueUI::OnInit() {
  CharacteristicUnit* unit = _characteristicUnitunit.get();
  // The maximum is taken from the unit only here; UpdateValueUI reads it back from the slider for
  // the text. A unit of neither type leaves the slider's range as it is.
  if (engine::Slider* slider = valueSlider.get(); slider && unit) {
    if (unit->CharacteristicType() == CharacteristicType::Float)
      slider->SetMaxValue(unit->floatvalueMax);
    else if (unit->CharacteristicType() == CharacteristicType::Int)
      slider->SetMaxValue(static_cast<float>(unit->intvalueMax));
  }
  StartRoutine(WaitUpdateUI());
}

engine::Routine CharacteristicUnitValueUI::WaitUpdateUI() {
  co_await engine::EndOfFrame();
  UpdateUIConfig();
  UpdateValueUI();
}

void CharacteristicUnitValueUI::UpdateValueUI() {
  engine::Slider* slider = valueSlider.get();
  CharacteristicUnit* unit = _characteristicUnitunit.get();
  // Without a slider the text is not written either, because both of its numbers come from the
  // slider. An int unit at 3 with a maximum of 10 reads "3/10".
  if (!slider || !unit) return;
  if (unit->CharacteristicType() == CharacteristicType::Float)
    slider->SetValue(unit->floatvalue);
  else if (unit->CharacteristicType() == CharacteristicType::Int)
    slider->SetValue(static_cast<float>(unit->intvalue));
  if (engine::Text* text = valueText.get())
    text->SetText(PlainNumber(slider->value()) + "/" + PlainNumber(slider->maxValue()));
}

void CharacteristicUnitValueUI::UpdateUIConfig() {
  CharacteristicUnit* unit = _characteristicUnitunit.get();
  CharacteristicUnitUIConfig* config = unit ? unit->Config() : nullptr;
  if (!config) return;  // a statistic shown without a look keeps the template's
  if (engine::Slider* slider = valueSlider.get()) {
    // The slider's target graphic serves as the icon, and its fill rectangle carries the value
    // picture. In each part a missing texture keeps the template's sprite, while the colour is
    // applied regardless.
    if (auto* icon = engine::Cast<engine::UiImage>(slider->targetGraphic.get())) {
      if (engine::Texture2D* t = config->Icon()) icon->SetSprite(t->wholeSprite());
      icon->SetColor(config->IconColor());
    }
    if (engine::RectTransform* fill = slider->fillRect.get())
      if (auto* image = fill->GetComponent<engine::UiImage>()) {
        if (engine::Texture2D* t = config->ValueTexture2D()) image->SetSprite(t->wholeSprite());
        image->SetColor(config->ValueColor());
      }
  }
  if (engine::UiImage* back = backGroundImage.get()) {
    if (engine::Texture2D* t = config->BackTexture2D()) back->SetSprite(t->wholeSprite());
    back->SetColor(config->BackColor());
  }
}

void CharacteristicUnitValueUI::Refresh(CharacteristicUnit* unit) {
  // The manager's notices cover all units, so other bars' changes are dropped here. The null test
  // matters once this bar's unit is gone: a null notice would otherwise match the empty reference.
  if (unit && unit == _characteristicUnitunit.get()) UpdateValueUI();
}

void CharacteristicUnitValueUI::OnValueAddHandler(CharacteristicUnit* unit) { Refresh(unit); }
void CharacteristicUnitValueUI::OnValueLessHandler(CharacteristicUnit* unit) { Refresh(unit); }
void CharacteristicUnitValueUI::onValueUpdateHandler(CharacteristicUnit* unit) { Refresh(unit); }

void CharacteristicUnitValueUI::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("valueSlider", valueSlider);
  a("valueText", valueText);
  a("backGroundImage", backGroundImage);
  a("_characteristicUnitunit", _characteristicUnitunit);
}
