/*
 * Fills a scroll view's content with items and lists them in grids. Awake clears active
 * placeholders from the content, so it has to run before the first item is made, or that item
 * would be destroyed too. Both CreateGrid forms end in MakeGrid, which copies or builds an object,
 * ensures it carries a Grid, links it to the view and appends it. The delete methods take an entry
 * off the list before destroying its object.
 */
#include "interface/widgets/GridView.h"

#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"

namespace {

// The objects under `o` that are active when `o` is, in hierarchy order. Read from the objects' own
// flags: while a parent is being activated its children may not read as active yet.
void CollectActive(engine::Object& o, std::vector<engine::Object*>& out) {
  for (const auto& child : o.children()) {
    if (!child->alive() || !child->activeSelf()) continue;
    out.push_back(child.get());
    CollectActive(*child, out);
  }
}

bool ActiveChain(const engine::Object& o) {
  for (const engine::Object* p = &o; p; p = p->parent())
    if (!p->activeSelf()) return false;
  return true;
}

std::string WithoutCloneSuffix(std::string name) {
  constexpr std::string_view kSuffix = "(Clone)";
  if (name.size() >= kSuffix.size() &&
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
    name.erase(name.size() - kSuffix.size());
  return name;
}

}  // namespace

void GridView::Awake() {
  engine::ScrollRect::Awake();
  engine::RectTransform* root = content.get();
  // With the content or one of its ancestors inactive, the placeholders are left in place.
  if (!root || !ActiveChain(root->object())) return;
  std::vector<engine::Object*> found;
  CollectActive(root->object(), found);
  // Parents precede their children in the list, so walking it backwards destroys children first
  // and no pointer still to be visited belongs to an object already gone with its parent.
  for (auto it = found.rbegin(); it != found.rend(); ++it)
    if ((*it)->alive()) world().DestroyImmediate(*it);
}

Grid* GridView::MakeGrid(const engine::Template* templ, engine::Object* live) {
  engine::RectTransform* root = content.get();
  if (!root) {
    engine::LogWarning("GridView on '" + name() + "': no content rectangle; no item is made");
    return nullptr;
  }
  // The number is the current list size, not a unique id: after deleting one of three items, the
  // next is again named "(2)".
  const std::string before = std::to_string(grids.size());
  engine::Object* made = nullptr;
  Grid* grid = nullptr;
  if (templ || live) {
    made = templ ? engine::Instantiate(*templ, &root->transform())
                 : engine::Instantiate(*live, &root->transform());
    if (!made) return nullptr;
    made->name = WithoutCloneSuffix(made->name) + " (" + before + ")";
    grid = made->GetComponent<Grid>();
    if (!grid) {
      engine::LogWarning("GridView on '" + name() + "': the template '" + made->name +
                         "' has no Grid; one is added");
      grid = made->AddComponent<Grid>();
    }
  } else {
    made = world().CreateObject("Grid (" + before + ")", &root->object());
    made->AddComponent<engine::RectTransform>();
    grid = made->AddComponent<Grid>();
  }
  if (made->transform().parent() != &root->transform())
    made->transform().SetParent(&root->transform(), false);
  grid->Init(this);
  grids.push_back(engine::Ref<Grid>(grid));
  return grid;
}

void GridView::DeleteGrid(const std::function<bool(Grid*)>& match) {
  for (size_t i = 0; i < grids.size(); ++i) {
    Grid* g = grids[i].get();
    if (!g || !match(g)) continue;  // an item destroyed elsewhere matches nothing
    // Erasing shifts the later entries down, which is harmless only because the loop returns after
    // this one match.
    grids.erase(grids.begin() + long(i));
    world().Destroy(&g->object());
    return;
  }
}

void GridView::DeleteAllGrids() {
  while (!grids.empty()) {
    Grid* g = grids.back().get();
    grids.pop_back();
    if (g) world().Destroy(&g->object());
  }
}
