// The save screen ("ProgressKeepMenu"): one row per usable slot; a tap opens the naming panel for that slot.
#pragma once

#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"
#include "interface/slots/ProgressKeepDialogueForm.h"
#include "interface/slots/ProgressUI.h"

class ProgressKeepUIForm : public UIFormBase {
  ENGINE_TYPE(ProgressKeepUIForm, UIFormBase)
 public:
  engine::Ref<ProgressKeepDialogueForm> dialogueForm;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::RectTransform> root;  // the rows' parent
  engine::Ref<ProgressUI> progressUIPrefab;
  std::vector<engine::Ref<ProgressUI>> progressUis;

  void OnOpen() override;
  void OnClose() override;
  void OnProgressUIClick(int coverIndex);
  void Reflect(engine::Archive& a) override;

 private:
  void OnCloseButtonClick() { Close(); }
  void HideDialogue();
};
