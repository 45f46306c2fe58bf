// Draws each frame through a renderer: the frame loop's drawing step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/world.h"

namespace engine {

class RenderSystem final : public System {
 public:
  // `window` may be nothing (headless): frames are submitted to the renderer but not shown.
  RenderSystem(Renderer& renderer, Window* window) : renderer_(renderer), window_(window) {}

  // Drawers run in order inside each frame (3D cameras first, then screens).
  using Drawer = std::function<void(Renderer&)>;
  void AddDrawer(Drawer d) { drawers_.push_back(std::move(d)); }

  // Writes a PNG of the frame with this number (1-based) after drawing it.
  void RequestScreenshot(std::string path, int frame) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = frame;
  }
  bool screenshotWritten() const { return screenshotWritten_; }

  glm::vec4 clearColor{0.06f, 0.06f, 0.08f, 1.0f};

  void Render() override;

 private:
  Renderer& renderer_;
  Window* window_;
  std::vector<Drawer> drawers_;
  std::string screenshotPath_;
  int screenshotFrame_ = -1;
  bool screenshotWritten_ = false;
};

}  // namespace engine
