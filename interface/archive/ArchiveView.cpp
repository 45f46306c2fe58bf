/*
 * Shows the reached archives as a grid of cells, with a detail panel for one of them and a bar
 * that counts up to their number. Each enabling rebuilds the cells from ArchiveManager, closes the
 * panel and restarts the bar. A click on a cell hands its archive to the view, which fills the
 * panel; a click on the panel closes it.
 */
#include "interface/archive/ArchiveView.h"

#include "framework/archive/ArchiveManager.h"
#include "framework/ui/SliderCountUp.h"

void ArchiveInfoUI::ShowArchiveInfo(const std::shared_ptr<Archive>& archive) {
  object().SetActive(true);
  // Without an archive the panel still opens, with its texts left as they were.
  if (!archive) return;
  if (engine::Text* t = archiveNameText.get()) t->SetText(archive->DisplayName());
  if (engine::Text* t = dateTimeText.get()) t->SetText(archive->DateTimeToString(6));
}

void ArchiveInfoUI::CloseArchiveInfo() {
  if (engine::Text* t = archiveNameText.get()) t->SetText("");
  if (engine::Text* t = dateTimeText.get()) t->SetText("");
  if (object().activeSelf()) object().SetActive(false);
}

void ArchiveInfoUI::OnPointerClick(engine::PointerEventData&) { CloseArchiveInfo(); }

void ArchiveInfoUI::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("archiveImage", archiveImage);
  a("archiveNameText", archiveNameText);
  a("dateTimeText", dateTimeText);
}

void ArchiveUIGrid::UpdateArchive(const std::shared_ptr<Archive>& archive) {
  if (!archive) return;
  currentArchive = archive;
  if (engine::Text* t = archiveNameText.get()) t->SetText(archive->DisplayName());
}

void ArchiveUIGrid::OnPointerClick(engine::PointerEventData&) {
  // Under a parent that is not an ArchiveView the click does nothing.
  if (auto* view = engine::Cast<ArchiveView>(parent.get())) view->ShowArchiveInfoUI(currentArchive);
}

void ArchiveUIGrid::Reflect(engine::Archive& a) {
  Grid::Reflect(a);
  a("archiveNameText", archiveNameText);
}

void ArchiveView::OnEnable() {
  GridView::OnEnable();
  if (engine::Slider* bar = progressSlider.get()) bar->SetInteractable(false);
  UpdateArchivesUIGrid();
  if (ArchiveInfoUI* info = archiveInfoUI.get()) info->CloseArchiveInfo();
  if (engine::Slider* bar = progressSlider.get()) bar->SetValue(0);
  FadeShowProgressSlider();
}

void ArchiveView::UpdateArchivesUIGrid() {
  // Old cells go first, or each enabling would add another full set.
  DeleteAllGrids();
  // A copy: a cell's own creation step could reach an achievement and grow the list.
  const auto reached = ArchiveManager::Instance()->CompleteArchives();
  for (const auto& archive : reached)
    if (ArchiveUIGrid* cell = CreateGrid<ArchiveUIGrid>(gridPrefabs.get())) cell->UpdateArchive(archive);
}

void ArchiveView::FadeShowProgressSlider() {
  // A view enabled again in mid-count would otherwise have two routines moving the same bar.
  if (progressFadeCor.running()) StopRoutine(progressFadeCor);
  if (engine::Slider* bar = progressSlider.get()) bar->SetValue(0);
  // The target is a plain count, not a fraction: seven reached archives count the bar to 7, or to
  // its maximum if that is lower.
  progressFadeCor =
      StartRoutine(ProgressSliderFadeToValue(float(ArchiveManager::Instance()->CompleteArchives().size())));
}

void ArchiveView::ShowArchiveInfoUI(const std::shared_ptr<Archive>& archive) {
  if (ArchiveInfoUI* info = archiveInfoUI.get()) info->ShowArchiveInfo(archive);
}

engine::Routine ArchiveView::ProgressSliderFadeToValue(float target) {
  return SliderCountUp(progressSlider, target);
}

void ArchiveView::Reflect(engine::Archive& a) {
  GridView::Reflect(a);
  a("gridPrefabs", gridPrefabs);
  a("archiveInfoUI", archiveInfoUI);
  a("progressSlider", progressSlider);
}
