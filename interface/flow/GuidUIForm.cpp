/*
 * Shows one guide page per launch, chosen by a launch count kept in the save. OnOpen loads the
 * count into index, stores the next one and starts ShowPage. A page before the last ends by
 * quitting the application, so the next launch brings the next page; the last one fires
 * GuidCompletedEventArgs and closes the form. With three pages, counts 0 and 1 quit and count 2
 * goes on to the game.
 */
#include "interface/flow/GuidUIForm.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/scene/world.h"
#include "framework/base/GameEntry.h"
#include "framework/base/GameManager.h"
#include "framework/constant/Constant.h"
#include "framework/constant/UIConstant.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/ui/UIComponent.h"

void GuidDisplayContent::Reflect(engine::Archive& a) {
  a("dialogue", dialogue);
  a("image", image);
  a("displayTime", displayTime);
}

// Gives 0 when the form's row, its component list or the page array is missing. The first
// component that is a GuidUIForm decides, and later ones are not read.
int GuidUIForm::ContentCount() {
  UIComponent* ui = GameEntry::UI();
  if (!ui) return 0;
  auto pool = ui->ConfigPool;
  if (pool.empty() && ui->currentPoolConfig) pool = ui->currentPoolConfig->GetAllUIForms();
  auto row = pool.find(Constant::UIConstant::GuidMenuKey);
  if (row == pool.end() || !row->second) return 0;
  // Read from the table's template: the form itself is made only when first opened.
  const engine::Json& root = row->second->root;
  if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) return 0;
  const engine::TypeInfo& guide = GuidUIForm::StaticType();
  for (const engine::Json& c : root["components"]) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
    const engine::TypeInfo* type = engine::Types::Find(c["type"].get<std::string>());
    if (!type || !type->IsA(guide)) continue;
    if (!c.contains("contents") || !c["contents"].is_array()) return 0;
    return int(c["contents"].size());
  }
  return 0;
}

void GuidUIForm::OnOpen() {
  if (!displayText) return;
  const char* key = Constant::SaveDataConstant::LaunchGameCountKey;
  SaveComponent* save = GameEntry::Save();
  // Without a stored count, index keeps the value it had, such as one loaded through Reflect.
  if (save && save->HasKey(key)) index = save->Load<int>(key);
  countKept_ = false;
  if (save) {
    try {
      // Stored before the page is shown, so a launch cut short still counts.
      countKept_ = save->Save<int>(key, index + 1);
    } catch (const std::exception& e) {
      engine::LogError(std::string("guide: the launch count cannot be stored: ") + e.what());
    }
  }
  if (!countKept_) engine::LogError("guide: the launch count was not kept; the guide goes on to the game");
  if (index < 0 || index >= int(contents.size())) return;
  if (showing_.running()) StopRoutine(showing_);
  showing_ = StartRoutine(ShowPage(index));
}

engine::Routine GuidUIForm::ShowPage(int page) {
  const GuidDisplayContent content = contents[size_t(page)];
  // Quitting after a page whose count was not kept would show the same page at every launch, for ever.
  const bool last = page >= int(contents.size()) - 1 || !countKept_;
  for (const std::string& line : content.dialogue) {
    if (engine::Text* label = displayText.get()) label->SetText(line);
    engine::Report("guide", line);
    co_await engine::WaitRealSeconds(content.displayTime);
  }
  // One more wait follows the lines: two lines with a displayTime of 3 take 3 + 3 + 3 = 9 seconds.
  co_await engine::WaitRealSeconds(content.displayTime);
  if (!last) {
    GameManager::Instance()->ForceQuitGame();
    co_return;
  }
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(GuidCompletedEventArgs());
  Close();
}

void GuidUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("displayText", displayText);
  // ContentCount reads this key straight from the template, so the name must stay the same in both
  // places.
  a("contents", contents);
  a("index", index);
}
