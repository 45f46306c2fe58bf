// A scroll view that makes its items from a template (or bare) under its content, and deletes them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/ui/widgets.h"

class GridView;

// One item of a grid view; it knows the view that made it.
class Grid : public engine::Behaviour {
  ENGINE_TYPE(Grid, engine::Behaviour)
 public:
  engine::Ref<GridView> parent;

  void Init(GridView* view) { parent = engine::Ref<GridView>(view); }
  void Reflect(engine::Archive& a) override { engine::Behaviour::Reflect(a); }
};

class GridView : public engine::ScrollRect {
  ENGINE_TYPE(GridView, engine::ScrollRect)
 public:
  std::vector<engine::Ref<Grid>> grids;

  // A copy of the template (named "<template name> (<items before it>)"), or without one a bare
  // item "Grid (<items before it>)", put under the content and listed. Answers the item as a T, or
  // nothing when it is not one (it is listed all the same) or there is no content.
  template <class T = Grid>
  T* CreateGrid(const engine::Template* templ = nullptr) {
    return engine::Cast<T>(MakeGrid(templ, nullptr));
  }
  // The same with a live object as the template.
  template <class T = Grid>
  T* CreateGrid(engine::Object* templ) {
    return engine::Cast<T>(MakeGrid(nullptr, templ));
  }
  // Removes the first live item that matches, and destroys its object.
  void DeleteGrid(const std::function<bool(Grid*)>& match);
  // Removes and destroys every item, the last first.
  void DeleteAllGrids();

  // Authored placeholders under the content never show: they are destroyed here.
  void Awake() override;
  void Reflect(engine::Archive& a) override { engine::ScrollRect::Reflect(a); }

 private:
  Grid* MakeGrid(const engine::Template* templ, engine::Object* live);
};
