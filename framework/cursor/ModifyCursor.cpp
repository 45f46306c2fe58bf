/*
 * Sets a scene's cursor once at start, or logs a warning and leaves the cursor alone when no image
 * is assigned.
 */
#include "framework/cursor/ModifyCursor.h"

#include "engine/core/log.h"

void ModifyCursor::Start() {
  engine::CursorImage* image = cursorImage.get();
  if (!image) {
    engine::LogWarning("ModifyCursor on '" + object().name + "' has no cursor image");
    return;
  }
  // The hotspot scales with the image: 100 x 50 pixels gives (40, 15).
  engine::Cursor::Get().Set(image, glm::vec2(0.4f * float(image->width), 0.3f * float(image->height)),
                            engine::CursorMode::ForceSoftware);
}

void ModifyCursor::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("cursorImage", cursorImage);
}
