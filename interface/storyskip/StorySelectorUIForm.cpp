/*
 * Builds one entry per configured story when the form awakes and closes the form again by one of
 * three ways. A chosen entry calls back into OnSelectCallBackEventHandler, the progress button
 * swaps the form for the load screen, and the close button or Escape returns to the running story.
 * Only that last way asks the skip form to show its panel again.
 */
#include "interface/storyskip/StorySelectorUIForm.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/progress/SaveSlots.h"
#include "framework/ui/UIComponent.h"
#include "interface/storyskip/NarrativeStorySelectUI.h"
#include "interface/storyskip/StorySkipUIForm.h"

void StorySelectorUIForm::Awake() {
  if (engine::Button* b = closeButton.get()) b->onClick.Add({this, &StorySelectorUIForm::OnCloseButtonClick});
  engine::Template* prefab = storySelectUIPrefab.get();
  engine::Object* parent = root.get();
  // The close button is wired before this return, so the form can be left even when it has no
  // template or parent for entries.
  if (!prefab || !parent) return;
  for (size_t i = 0; i < narrativeGraphsConfigs.size(); ++i) {
    const GraphConfig& config = narrativeGraphsConfigs[i];
    engine::Object* made = engine::Instantiate(*prefab, &parent->transform());
    if (!made) continue;
    auto* entry = made->GetComponent<NarrativeStorySelectUI>();
    if (!entry) {
      engine::LogWarning("story selector: the entry template has no NarrativeStorySelectUI");
      // Every entry comes from the same template, so one without the component means the rest
      // would fail too, and the loop ends here.
      world().DestroyImmediate(made);
      return;
    }
    // A name of its own per entry, so a script can tap it.
    std::string base = made->name;
    // A clone named "Entry(Clone)" at index 0 becomes "Entry1", the next one "Entry2". The number
    // follows the config's position, so a config whose clone could not be made leaves a gap.
    if (const std::string clone = "(Clone)"; base.ends_with(clone)) base.erase(base.size() - clone.size());
    made->name = base + std::to_string(i + 1);
    entry->Init(config.Graph(), config.StoryName(), config.Icon(),
                {this, &StorySelectorUIForm::OnSelectCallBackEventHandler});
    _entries.push_back(entry);
  }
}

void StorySelectorUIForm::OnDestroy() {
  if (engine::Button* b = closeButton.get())
    b->onClick.Remove({this, &StorySelectorUIForm::OnCloseButtonClick});
}

void StorySelectorUIForm::Update() {
  if (engine::Input::Get().GetKeyDown("escape")) OnCloseButtonClick();
}

void StorySelectorUIForm::OnCloseButtonClick() {
  Close();
  // RestorePanel decides for itself whether the panel shows; its condition may have changed while
  // the selector was open.
  if (StorySkipUIForm* skip = world().FindFirst<StorySkipUIForm>()) skip->RestorePanel();
}

void StorySelectorUIForm::OnOpen() {
  // Looked up at every opening, since save slots may have come or gone since the last one.
  if (engine::Button* b = progressButton.get())
    b->object().SetActive(!SaveSlots::Instance()->Slots().empty());
}

void StorySelectorUIForm::OnSelectCallBackEventHandler() {
  UIComponent* ui = GameEntry::UI();
  // A missing UI component is treated like an unregistered form: the object is hidden here, and
  // Close runs either way.
  if (!ui || !ui->GetUIForm<StorySelectorUIForm>(Constant::UIConstant::StorySelectorMenuKey))
    object().SetActive(false);
  Close();
}

void StorySelectorUIForm::OpenProgressMenu() {
  Close();
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::ProgressMenuKey);
}

void StorySelectorUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("storySelectUIPrefab", storySelectUIPrefab);
  a("root", root);
  a("narrativeGraphsConfigs", narrativeGraphsConfigs);
  a("progressButton", progressButton);
  a("closeButton", closeButton);
}
