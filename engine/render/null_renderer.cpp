#include "engine/render/null_renderer.h"

#include "engine/core/log.h"

namespace engine {

// Nothing was drawn, so there is no picture to give; saying so beats handing back a made-up one.
bool NullRenderer::DoReadTarget(uint32_t, const RenderTargetInfo&, std::vector<uint8_t>& rgba) {
  rgba.clear();
  LogWarning("renderer: the headless renderer keeps no pixels to read");
  return false;
}

bool NullRenderer::DoReadPixels(std::vector<uint8_t>& rgba, glm::ivec2) {
  rgba.clear();
  LogWarning("renderer: the headless renderer keeps no pixels to read");
  return false;
}

}  // namespace engine
