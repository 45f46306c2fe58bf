/*
 * Keeps a reference to one mission and writes its title, bold and enlarged, above its intro into a
 * label, using the label's rich-text tags.
 */
#include "interface/missionui/MissionDisplayUI.h"

void MissionDisplayUI::Init(MissionConfig* config) {
  config_ = config;
  UpdateMissionText();
}

void MissionDisplayUI::UpdateMissionText() {
  engine::Text* label = missionText.get();
  MissionConfig* config = config_.get();
  if (!label || !config) return;
  label->SetText("<b><size=150%>" + config->missionTitle + "</size></b>\n" + config->missionIntro);
}

void MissionDisplayUI::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("missionText", missionText);
}
