// What a headless scene benchmark draws with: the null renderer (not recording each draw), the scene
// pass, and the render system that runs it at the end of every frame of `world`.
#pragma once

#include "engine/render/null_renderer.h"
#include "engine/render/scene_pass.h"
#include "engine/render/system.h"
#include "engine/scene/world.h"

struct HeadlessDrawing {
  engine::NullRenderer renderer;
  engine::ScenePass pass{renderer};
  engine::RenderSystem render{renderer, nullptr};

  explicit HeadlessDrawing(engine::World& world) {
    renderer.recordDraws = false;
    render.AddDrawer([this](engine::Renderer&) { pass.Draw(); });
    world.AddSystem(&render);
  }
  HeadlessDrawing(const HeadlessDrawing&) = delete;
  HeadlessDrawing& operator=(const HeadlessDrawing&) = delete;
};
