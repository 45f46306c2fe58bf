/*
 * Builds a gallery from the completed endings and opens one of them in a detail panel. Each time
 * the view is enabled it remakes the cells, hides the panel and counts the bar up from 0 to the
 * number of endings. A click on a cell goes through its parent view to the panel, which reads the
 * ending during that call and keeps no pointer to it. Cells and panel make a video texture where
 * none is set.
 */
#include "interface/endingui/EndingsView.h"

#include <utility>

#include "engine/scene/world.h"
#include "framework/ui/SliderCountUp.h"
#include "interface/endingui/EndingMedia.h"
#include "state/ending/EndingManager.h"

// --- detail panel ---

void EndingInfoUI::Awake() {
  if (!animTexture) animTexture = engine::Ref<engine::Texture2D>(MakeVideoTexture("EndingInfoTexture"));
  // A panel that wakes by itself is hidden; one first woken by ShowEndingInfo stays on.
  if (!showing_) object().SetActive(false);
}

void EndingInfoUI::ShowEndingInfo(Ending* ending) {
  if (!ending) return;
  showing_ = true;
  object().SetActive(true);
  showing_ = false;
  if (!animTexture) animTexture = engine::Ref<engine::Texture2D>(MakeVideoTexture("EndingInfoTexture"));
  VideoClipAsset* video = ending->EndingVideo();
  if (engine::RawImage* image = endingAnimImage.get()) {
    // A picture shown before has replaced the texture, so the panel's own is put back first; an
    // ending without video then swaps in its picture.
    if (image->texture.get() != animTexture.get()) image->SetTexture(animTexture.get());
    if (!video) image->SetTexture(ending->EndingImage());
  }
  if (VideoPlayback* player = videoPlayer.get(); player && video) {
    if (player->targetTexture.get() != animTexture.get()) player->targetTexture = animTexture;
    player->SetLooping(true);
    // A video already playing goes on, whichever ending it belongs to.
    if (!player->isPlaying()) {
      player->SetClip(video);
      player->Play();
    }
  }
  if (engine::Text* t = endingNameText.get()) t->SetText(ending->DisplayName());
  if (engine::Text* t = dateTimeText.get()) t->SetText(ending->DateTimeToString(6));
}

// The stop matters for the next opening: ShowEndingInfo loads a new clip only when nothing is
// playing. The clearing removes the last frame from the texture.
void EndingInfoUI::HideEndingInfo() {
  if (engine::Text* t = endingNameText.get()) t->SetText("");
  if (engine::Text* t = dateTimeText.get()) t->SetText("");
  if (VideoPlayback* player = videoPlayer.get()) {
    player->Stop();
    ClearVideoTexture(player->targetTexture.get());
  }
  object().SetActive(false);
}

void EndingInfoUI::OnPointerClick(engine::PointerEventData&) { HideEndingInfo(); }

void EndingInfoUI::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("endingAnimImage", endingAnimImage);
  a("endingNameText", endingNameText);
  a("dateTimeText", dateTimeText);
  a("videoPlayer", videoPlayer);
  a("animTexture", animTexture);
}

// --- cell ---

void EndingDisplayGird::Awake() { EnsureTexture(); }

// Runs from both Awake and UpdateEndingInfo, whichever comes first; a later call finds texture and
// target set and changes nothing.
void EndingDisplayGird::EnsureTexture() {
  if (!displayTexture) displayTexture = engine::Ref<engine::Texture2D>(MakeVideoTexture("EndingCellTexture"));
  if (VideoPlayback* player = videoPlayer.get(); player && !player->targetTexture)
    player->targetTexture = displayTexture;
}

void EndingDisplayGird::UpdateEndingInfo(std::shared_ptr<Ending> ending) {
  if (!ending) return;
  currentEnding = std::move(ending);
  EnsureTexture();  // a cell made while its view is still waking has not woken yet
  Ending& e = *currentEnding;
  if (engine::Text* t = endingNameText.get()) t->SetText(e.DisplayName());
  ClearVideoTexture(displayTexture.get());
  VideoClipAsset* video = e.EndingVideo();
  if (engine::RawImage* image = endingImage.get())
    image->SetTexture(video ? displayTexture.get() : e.EndingImage());
  if (VideoPlayback* player = videoPlayer.get(); player && video) {
    player->SetClip(video);
    player->SetLooping(true);
    // Unlike the detail panel, a cell that is already playing is stopped and started again with
    // the new clip.
    if (player->isPlaying()) player->Stop();
    player->Play();
  }
  if (engine::Text* t = endingTimeText.get()) t->SetText(e.DateTimeToString(3));
}

void EndingDisplayGird::OnPointerClick(engine::PointerEventData&) {
  // A parent that is not an EndingsView makes the cast null, and the click is ignored.
  if (auto* view = engine::Cast<EndingsView>(parent.get())) view->ShowEndingInfo(currentEnding.get());
}

void EndingDisplayGird::Reflect(engine::Archive& a) {
  Grid::Reflect(a);
  a("endingImage", endingImage);
  a("endingNameText", endingNameText);
  a("endingTimeText", endingTimeText);
  a("videoPlayer", videoPlayer);
  a("displayTexture", displayTexture);
}

// --- gallery ---

void EndingsView::OnEnable() {
  GridView::OnEnable();
  if (engine::Slider* bar = progressSlider.get()) bar->SetInteractable(false);
  UpdateGridsUI();
  if (EndingInfoUI* info = endingInfoUI.get()) info->HideEndingInfo();
  if (engine::Slider* bar = progressSlider.get()) bar->SetValue(0);
  FadeShowProgressSlider();
}

void EndingsView::UpdateGridsUI() {
  // Old cells go first; otherwise each enabling would add a second set of the same endings.
  ClearAllGrids();
  const engine::Template* templ = gridPrefab.get();
  for (const std::shared_ptr<Ending>& ending : EndingManager::Instance()->CompleteEndings()) {
    if (!ending || !templ) continue;
    if (EndingDisplayGird* cell = CreateGrid<EndingDisplayGird>(templ)) cell->UpdateEndingInfo(ending);
  }
}

void EndingsView::ClearAllGrids() { DeleteAllGrids(); }

void EndingsView::ShowEndingInfo(Ending* ending) {
  if (EndingInfoUI* info = endingInfoUI.get()) info->ShowEndingInfo(ending);
}

void EndingsView::FadeShowProgressSlider() {
  // Two counts running together would both move the bar, so the earlier one is stopped.
  if (progressFadeCor.running()) StopRoutine(progressFadeCor);
  if (engine::Slider* bar = progressSlider.get()) bar->SetValue(0);
  // Null entries are left out, as they are for the cells: five entries with one null give 4, and
  // the bar counts to 4.
  int reached = 0;
  for (const std::shared_ptr<Ending>& ending : EndingManager::Instance()->CompleteEndings())
    reached += ending != nullptr;
  progressFadeCor = StartRoutine(ProgressSliderFadeToValue(float(reached)));
}

engine::Routine EndingsView::ProgressSliderFadeToValue(float target) {
  return SliderCountUp(progressSlider, target);
}

void EndingsView::Reflect(engine::Archive& a) {
  GridView::Reflect(a);
  a("gridPrefab", gridPrefab);
  a("endingInfoUI", endingInfoUI);
  a("progressSlider", progressSlider);
}
