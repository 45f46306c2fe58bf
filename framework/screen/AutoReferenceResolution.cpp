/*
 * Copies the screen's width and height into the canvas scaler on the same object, if there is one,
 * and destroys this component either way.
 */
#include "framework/screen/AutoReferenceResolution.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

void AutoReferenceResolution::Awake() {
  if (auto* scaler = GetComponent<engine::CanvasScaler>()) {
    const engine::Screen& screen = engine::Input::Get().screen();
    scaler->referenceResolution = glm::vec2(float(screen.width()), float(screen.height()));
  }
  world().Destroy(this);
}
