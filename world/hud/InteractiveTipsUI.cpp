/*
 * Shows each announced tip in the text element and hides the element when the tip is blank.
 * UpdateTips reacts to the manager's OnTips event, while LateUpdate looks at the ray itself.
 */
#include "world/hud/InteractiveTipsUI.h"

#include <algorithm>
#include <cctype>

#include "engine/data/archive.h"
#include "world/interactive/InteractiveManager.h"
#include "world/interactive/InteractiveMouseRay.h"

namespace {
// Empty text counts as blank, since all_of holds on an empty range; the unsigned char parameter
// keeps bytes above 127 valid for isspace.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void InteractiveTipsUI::Awake() {
  if (engine::Text* t = tipsText.get()) t->SetText("");
  InteractiveManager::Instance()->OnTips.Add({this, &InteractiveTipsUI::UpdateTips});
}

void InteractiveTipsUI::OnDestroy() {
  InteractiveManager::Instance()->OnTips.Remove({this, &InteractiveTipsUI::UpdateTips});
}

void InteractiveTipsUI::UpdateTips(const InteractiveTips& tips) {
  engine::Text* t = tipsText.get();
  if (!t) return;
  t->SetEnabled(!Blank(tips.info));
  t->SetText(tips.info);
}

void InteractiveTipsUI::LateUpdate() {
  // The ray resting on nothing clears the tip in the same frame.
  InteractiveMouseRay* ray = InteractiveManager::MouseRay();
  bool nothing = !ray || !ray->Hit().object;
  // The enabled test keeps an already hidden text from being cleared again every frame.
  if (nothing && tipsText && tipsText->enabled()) ClearTips();
}

void InteractiveTipsUI::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("tipsText", tipsText);
}
