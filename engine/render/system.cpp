#include "engine/render/system.h"

#include "engine/core/log.h"
#include "engine/render/quality.h"

namespace engine {

void RenderSystem::Render() {
  // The quality level is a setting the player changes at any time.
  if (int level = Quality::Get().level; level != renderer_.qualityLevel()) renderer_.SetQualityLevel(level);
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
