// The story selector form "StorySelectorMenu": one entry per designer-chosen story; a tapped entry plays its story.
#pragma once

#include <vector>

#include "engine/data/asset.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"
#include "story/narrative/GraphConfig.h"

class NarrativeStorySelectUI;

class StorySelectorUIForm : public UIFormBase {
  ENGINE_TYPE(StorySelectorUIForm, UIFormBase)
 public:
  engine::Ref<engine::Template> storySelectUIPrefab;  // an entry: a NarrativeStorySelectUI at its root
  engine::Ref<engine::Object> root;                   // the entries' parent
  std::vector<GraphConfig> narrativeGraphsConfigs;
  engine::Ref<engine::Button> progressButton;         // shown only while save slots exist

  const std::vector<engine::Ref<NarrativeStorySelectUI>>& Entries() const { return _entries; }

  // An entry was chosen: the form closes (a copy that is not the registered form hides its object first).
  void OnSelectCallBackEventHandler();
  // The progress button's designer call: the load screen instead of the selector.
  void OpenProgressMenu();

  void Awake() override;
  void OnOpen() override;
  void Reflect(engine::Archive& a) override;

 private:
  std::vector<engine::Ref<NarrativeStorySelectUI>> _entries;
};
