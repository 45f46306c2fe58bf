// One row of the save and load screens: a slot's name and date, tapped to open or to overwrite it.
#pragma once

#include "engine/events/bound.h"
#include "engine/events/delegate.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "framework/progress/Progress.h"

class ProgressUI : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(ProgressUI, engine::Behaviour)
 public:
  engine::Ref<engine::Text> progressNameText;
  engine::Ref<engine::Text> saveTimeText;
  engine::BoundEvent onProgressOpenEvent;
  int coverIndex = -1;  // -1 a load row; 0 or more the slot a save row writes
  engine::Multicast<int> OnClick;
  Progress progress;

  bool isCover() const { return coverIndex >= 0; }

  void Init(const Progress& slot, int index);
  // Brings both labels in line with the record and the row's kind.
  void UpdateProgressInfo();
  void OnPointerClick(engine::PointerEventData& e) override;
  // The tap itself, for callers without a pointer.
  void Click();

  void Reflect(engine::Archive& a) override;
};
