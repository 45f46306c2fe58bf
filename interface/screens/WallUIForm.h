// The wall: the endings gallery and the achievements grid, one shown at a time by two tab buttons.
#pragma once

#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"
#include "interface/archive/ArchiveView.h"
#include "interface/widgets/GridView.h"

class WallUIForm : public UIFormBase {
  ENGINE_TYPE(WallUIForm, UIFormBase)
 public:
  engine::Ref<GridView> endingsView;  // fills itself when shown
  engine::Ref<ArchiveView> archiveView;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<engine::Button> endingButton;
  engine::Ref<engine::Button> archiveButton;

  void OnEndingButtonClick();
  void OnArchiveButtonClick();
  void OnCloseButtonClick();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void ShowPage(bool endings);
};
