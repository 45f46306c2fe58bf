#include "engine/render/system.h"

#include "engine/core/log.h"

namespace engine {

void RenderSystem::Render() {
  renderer_.BeginFrame(clearColor);
  for (auto& d : drawers_) d(renderer_);
  renderer_.EndFrame();
  if (!screenshotPath_.empty() && !screenshotWritten_ && time().frameCount >= screenshotFrame_) {
    screenshotWritten_ = WriteScreenshot(renderer_, screenshotPath_);
    if (screenshotWritten_) LogInfo("screenshot written to " + screenshotPath_);
  }
  if (window_) window_->Swap();
}

}  // namespace engine
