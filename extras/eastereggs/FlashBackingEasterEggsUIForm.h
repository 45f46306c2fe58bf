// The launch-count flashback: shows its panels one after another, each for its own real time, then tells the
// launch sequence it is done and closes.
#pragma once

#include <vector>

#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/UIFormBase.h"

struct FlashBackingInfo {
  engine::Ref<engine::RectTransform> panel;
  float delayTime = 0.0f;  // seconds of real time the panel stays

  void Reflect(engine::Archive& a);
};

class FlashBackingEasterEggsUIForm : public UIFormBase {
  ENGINE_TYPE(FlashBackingEasterEggsUIForm, UIFormBase)
 public:
  std::vector<FlashBackingInfo> flashBackingInfos;

  void OnOpen() override;
  void OnClose() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Show();
  void ReportPanel(engine::RectTransform& panel);
  engine::RoutineHandle showing_;
};
