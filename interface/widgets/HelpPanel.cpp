/*
 * Cycles through a list of page objects: Awake switches all of them off, and each call switches
 * the last page off and the one at index on.
 */
#include "interface/widgets/HelpPanel.h"

#include "engine/core/log.h"

void HelpPanel::Awake() {
  for (auto& p : panels)
    if (engine::RectTransform* rt = p.get()) rt->object().SetActive(false);
}

void HelpPanel::ShowHelpPanel() {
  if (panels.empty()) {
    engine::LogWarning("HelpPanel on '" + name() + "': no pages to show");
    return;
  }
  if (engine::RectTransform* last = lastOpenedPanel.get()) last->object().SetActive(false);
  const int count = int(panels.size());
  // Brings a stored index from content into range: with 3 pages, -1 becomes 2 and 7 becomes 1.
  index = ((index % count) + count) % count;
  engine::RectTransform* page = panels[size_t(index)].get();
  if (page) page->object().SetActive(true);
  lastOpenedPanel = engine::Ref<engine::RectTransform>(page);
  index = (index + 1) % count;
}

void HelpPanel::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("panels", panels);
  a("index", index);
}
