/*
 * Shows one slot and turns a tap into events. The sign of coverIndex picks the kind of row: a load
 * row opens its own record first, while a save row only reports its index and leaves the storing
 * to its listeners.
 */
#include "interface/slots/ProgressUI.h"

#include "engine/data/archive.h"
#include "framework/progress/SaveSlots.h"

namespace {
constexpr const char* kEmptySlotName = "<b><color=red><size=120%>新进度</size></color></b>";
constexpr const char* kEmptySlotHint = "<size=70%>点击保存当前进度</size>";
constexpr const char* kUsedSlotHint = "<size=70%>点击覆盖当前进度</size>";
}  // namespace

void ProgressUI::Init(const Progress& slot, int index) {
  progress = slot;
  coverIndex = index;
  UpdateProgressInfo();
}

void ProgressUI::UpdateProgressInfo() {
  const std::vector<Progress>& slots = SaveSlots::Instance()->Slots();
  // A save row trusts the store over the record given to Init. With three slots, index 2 shows the
  // third and index 3 the empty-slot text; -1 fails isCover first, so it is never cast to a huge
  // size_t.
  const bool stored = isCover() && size_t(coverIndex) < slots.size();
  if (stored) progress = slots[size_t(coverIndex)];
  const bool emptySlot = isCover() && !stored;
  if (engine::Text* name = progressNameText.get())
    name->SetText(emptySlot ? kEmptySlotName : progress.progressName);
  if (engine::Text* time = saveTimeText.get()) {
    if (!isCover())
      time->SetText(progress.DateTimeToString(6));
    else
      time->SetText(emptySlot ? kEmptySlotHint : kUsedSlotHint);
  }
}

void ProgressUI::OnPointerClick(engine::PointerEventData&) { Click(); }

void ProgressUI::Click() {
  // Opening a slot changes scene, which releases the form and this row with it.
  engine::Ref<ProgressUI> self(this);
  // Copied now because the row may be gone after OpenProgress; `self` is tested before each event
  // for the same reason.
  const int index = coverIndex;
  if (!isCover()) {
    // The row's own record: slots may share a name.
    SaveSlots::Instance()->OpenProgress(progress);
    if (self) onProgressOpenEvent.Invoke();
  }
  if (self) OnClick.Invoke(index);
}

void ProgressUI::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("progressNameText", progressNameText);
  a("saveTimeText", saveTimeText);
  a("onProgressOpenEvent", onProgressOpenEvent);
  a("coverIndex", coverIndex);
}
