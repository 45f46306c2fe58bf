// The naming panel of the save screen: takes a slot name, shows a live clock and stores a snapshot of the
// game.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/datetime.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widgets.h"
#include "framework/progress/Progress.h"

class ProgressKeepDialogueForm : public engine::Behaviour {
  ENGINE_TYPE(ProgressKeepDialogueForm, engine::Behaviour)
 public:
  static constexpr size_t kMaxNameLength = 10;  // UTF-16 units

  engine::Ref<engine::InputField> progressNameInputField;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Button> keepButton;
  engine::Ref<engine::Button> cancelButton;
  int coverIndex = 0;  // the slot to write
  Progress prepareSavedProgress;
  engine::RoutineHandle updateTimeCor;
  engine::RoutineHandle waitInputFiledEditCor;

  void UpdateProgressInfo(int index) { coverIndex = index; }
  void OnKeepButtonClick();
  void OnCancelButtonClick();
  void ProgressNameEditEndHandler(std::string value);

  // Not blank, and at most ten UTF-16 units.
  static bool IsValidName(std::string_view name);
  // The same six formats as a slot's date.
  static std::string DateTimeToString(const engine::DateTime& dateTime, int detail);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine UpdateTime();
  engine::Routine WaitInputFieldEdit(std::string value);
  void SetKeepVisible(bool visible);
  void Hide();
};
