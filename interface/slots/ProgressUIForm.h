// The load screen ("ProgressMenu"): one row per stored slot; a tap opens that slot and the screen closes.
#pragma once

#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/event/EventArgs.h"
#include "framework/ui/UIFormBase.h"
#include "interface/slots/ProgressUI.h"

class ProgressUIForm : public UIFormBase {
  ENGINE_TYPE(ProgressUIForm, UIFormBase)
 public:
  engine::Ref<engine::RectTransform> root;  // the rows' parent
  engine::Ref<ProgressUI> progressUIPrefab;
  engine::Ref<engine::Button> closeButton;
  std::vector<engine::Ref<ProgressUI>> progressUis;

  void Awake() override;
  void OnDestroy() override;
  void OnOpen() override;
  void OnClose() override;
  void OnProgressOpen(EventArgs& e);
  void Reflect(engine::Archive& a) override;

 private:
  void OnCloseButtonClick() { Close(); }
  void OnProgressUIClick(int coverIndex);
};
