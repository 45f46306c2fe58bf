// The endings gallery of the wall screen: one cell per reached ending, a count-up bar, a detail panel.
#pragma once

#include <memory>

#include "engine/routine/routine.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "interface/widgets/GridView.h"
#include "state/ending/Ending.h"
#include "state/overlay/VideoMedia.h"

class EndingsView;

// The detail panel: the ending's picture or looping video, its name and full date. A click hides it.
class EndingInfoUI final : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(EndingInfoUI, engine::Behaviour)
 public:
  engine::Ref<engine::RawImage> endingAnimImage;
  engine::Ref<engine::Text> endingNameText;
  engine::Ref<engine::Text> dateTimeText;
  engine::Ref<VideoPlayback> videoPlayer;
  engine::Ref<engine::Texture2D> animTexture;  // made when the panel is created, when none is set

  void ShowEndingInfo(Ending* ending);
  void HideEndingInfo();
  void OnPointerClick(engine::PointerEventData& e) override;

  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  bool showing_ = false;  // set while ShowEndingInfo wakes the panel, so waking does not hide it
};

// One gallery cell: the ending's picture or looping video, name and date. A click opens the detail.
class EndingDisplayGird final : public Grid, public engine::IPointerClickHandler {
  ENGINE_TYPE(EndingDisplayGird, Grid)
 public:
  engine::Ref<engine::RawImage> endingImage;
  engine::Ref<engine::Text> endingNameText;
  engine::Ref<engine::Text> endingTimeText;
  engine::Ref<VideoPlayback> videoPlayer;
  std::shared_ptr<Ending> currentEnding;
  engine::Ref<engine::Texture2D> displayTexture;  // made when the cell is created, when none is set

  void UpdateEndingInfo(std::shared_ptr<Ending> ending);
  void OnPointerClick(engine::PointerEventData& e) override;

  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  void EnsureTexture();
};

class EndingsView final : public GridView {
  ENGINE_TYPE(EndingsView, GridView)
 public:
  engine::Ref<engine::Template> gridPrefab;  // the cell template (an EndingDisplayGird)
  engine::Ref<EndingInfoUI> endingInfoUI;
  engine::Ref<engine::Slider> progressSlider;
  engine::RoutineHandle progressFadeCor;

  void UpdateGridsUI();
  void FadeShowProgressSlider();
  void ClearAllGrids();
  void ShowEndingInfo(Ending* ending);
  // Adds 1 a frame until `target` (or the bar's maximum), then sets the bar to `target`.
  engine::Routine ProgressSliderFadeToValue(float target);

  // Rebuilt, and the count restarted, every time the view is shown.
  void OnEnable() override;
  void Reflect(engine::Archive& a) override;
};
