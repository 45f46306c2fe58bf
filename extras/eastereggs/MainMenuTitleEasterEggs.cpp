#include "extras/eastereggs/MainMenuTitleEasterEggs.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "services/vexmora/QVD_ZentrixModule.h"
#include "services/vexmora/VexmoraManager.h"

void MainMenuTitleEasterEggs::Awake() {
  if (engine::Text* label = gameTitleText.get()) originTitle = label->text();
  // Stored false means locked: the value is what enableClick starts as on later launches.
  const char* key = Constant::EasterEggs::MenuTitle_LockedKey;
  if (SaveComponent* save = GameEntry::Save(); save && save->HasKey(key)) enableClick = save->Load<bool>(key);
  ShowLock(!enableClick);
}

void MainMenuTitleEasterEggs::OnPointerClick(engine::PointerEventData&) { Click(); }

void MainMenuTitleEasterEggs::Click() {
  if (!enableClick || index >= int(firstPhaseTitleDialogues.size())) return;
  const std::string& line = firstPhaseTitleDialogues[size_t(index)];
  if (engine::Text* label = gameTitleText.get()) label->SetText(line);
  engine::Report("title", line);
  enableClick = false;
  ++index;
  lineShowing_ = true;
  waiting_ = StartRoutine(WaitLine());
}

engine::Routine MainMenuTitleEasterEggs::WaitLine() {
  co_await engine::WaitRealSeconds(kLineSeconds);
  if (lineShowing_) EndLine();
}

void MainMenuTitleEasterEggs::OnDisable() {
  // The menu hidden during the wait (another screen opened) ends it early; otherwise the title would
  // take no click for the rest of the launch.
  if (lineShowing_) EndLine();
}

void MainMenuTitleEasterEggs::EndLine() {
  lineShowing_ = false;
  // Without a lock image the sequence never completes: the last line stays and nothing is stored.
  if (index >= int(firstPhaseTitleDialogues.size()) && lockImage.get()) {
    ShowLock(true);
    if (engine::Text* label = gameTitleText.get()) label->SetText(originTitle);
    engine::Report("title", "locked");
    if (SaveComponent* save = GameEntry::Save()) {
      try {
        save->Save<bool>(Constant::EasterEggs::MenuTitle_LockedKey, false);
        save->Save<bool>(Constant::EasterEggs::MenuTitle_DialogueFirstPhaseTriggeredKey, true);
      } catch (const std::exception& e) {
        engine::LogError(std::string("main menu title: the lock cannot be stored: ") + e.what());
      }
    }
    if (auto* reporting = VexmoraManager::Instance()->GetModule<QVD_ZentrixModule>()) {
      // The date holds only digits, slashes, colons and a space: nothing to escape.
      const std::string properties =
          "{\"TriggeredTime\":\"" + engine::Platform::Get().LocalNow().Format() + "\"}";
      reporting->TrackEvent(Constant::ZentrixReportKey::MainMenuTitleEasterEggsTriggeredKey, properties);
    }
  }
  enableClick = true;
}

void MainMenuTitleEasterEggs::ShowLock(bool shown) {
  if (engine::UiImage* image = lockImage.get()) image->object().SetActive(shown);
}

void MainMenuTitleEasterEggs::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("gameTitleText", gameTitleText);
  a("lockImage", lockImage);
  a("firstPhaseTitleDialogues", firstPhaseTitleDialogues);
  a("enableClick", enableClick);
  a("index", index);
  a("originTitle", originTitle);
}
