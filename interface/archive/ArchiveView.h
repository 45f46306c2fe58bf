// The achievements view of the wall screen: one cell per reached achievement, a count-up bar and a
// detail panel with the full date.
#pragma once

#include <memory>

#include "engine/routine/routine.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/archive/Archive.h"
#include "interface/widgets/GridView.h"

// The detail panel: the achievement's title and the date it was first reached. A click closes it.
class ArchiveInfoUI final : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(ArchiveInfoUI, engine::Behaviour)
 public:
  engine::Ref<engine::UiImage> archiveImage;  // the panel's picture; set in the scene only
  engine::Ref<engine::Text> archiveNameText;
  engine::Ref<engine::Text> dateTimeText;

  void ShowArchiveInfo(const std::shared_ptr<Archive>& archive);
  void CloseArchiveInfo();

  void OnPointerClick(engine::PointerEventData& e) override;
  void Reflect(engine::Archive& a) override;
};

// One cell: shows the achievement's title; a click asks its view for the details.
class ArchiveUIGrid final : public Grid, public engine::IPointerClickHandler {
  ENGINE_TYPE(ArchiveUIGrid, Grid)
 public:
  engine::Ref<engine::Text> archiveNameText;
  std::shared_ptr<Archive> currentArchive;

  void UpdateArchive(const std::shared_ptr<Archive>& archive);

  void OnPointerClick(engine::PointerEventData& e) override;
  void Reflect(engine::Archive& a) override;
};

class ArchiveView final : public GridView {
  ENGINE_TYPE(ArchiveView, GridView)
 public:
  engine::Ref<engine::Template> gridPrefabs;  // the ArchiveUIGrid cell
  engine::Ref<ArchiveInfoUI> archiveInfoUI;
  engine::Ref<engine::Slider> progressSlider;
  engine::RoutineHandle progressFadeCor;

  // Every time it is shown: the cells afresh, the detail panel closed, the bar counting up from 0.
  void OnEnable() override;

  // One cell per reached achievement, in the order reached.
  void UpdateArchivesUIGrid();
  // Restarts the count-up from 0 to the number of reached achievements.
  void FadeShowProgressSlider();
  void ShowArchiveInfoUI(const std::shared_ptr<Archive>& archive);
  // Adds 1 to the bar each frame while it is below `target`, then sets it to `target`.
  engine::Routine ProgressSliderFadeToValue(float target);

  void Reflect(engine::Archive& a) override;
};
