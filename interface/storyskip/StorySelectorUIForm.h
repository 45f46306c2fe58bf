// The story selector form "StorySelectorMenu": one entry per designer-chosen story; a tapped entry plays its
// story.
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
  engine::Ref<engine::Button> progressButton;  // shown only while save slots exist
  engine::Ref<engine::Button> closeButton;     // the way back to the story as it was

  const std::vector<engine::Ref<NarrativeStorySelectUI>>& Entries() const { return _entries; }

  // An entry was chosen: the form closes (a copy that is not the registered form hides its object first).
  void OnSelectCallBackEventHandler();
  // The progress button's designer call: the load screen instead of the selector.
  void OpenProgressMenu();
  // The way back (the close button, Escape): the selector closes and the story goes on where it was, with its
  // skip button back.
  void OnCloseButtonClick();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnOpen() override;
  void Reflect(engine::Archive& a) override;

 private:
  std::vector<engine::Ref<NarrativeStorySelectUI>> _entries;
};
