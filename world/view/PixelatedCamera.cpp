/*
 * Renders a camera into a small texture and shows it through a raw image. Start builds the
 * texture, and Update builds it again when the screen size differs from the one Build last
 * recorded. A change to the mode or target size alone therefore waits for the next Build.
 */
#include "world/view/PixelatedCamera.h"

#include "engine/data/archive.h"
#include "engine/input/input.h"

engine::Ref<PixelatedCamera> PixelatedCamera::main_;

void ScreenSize::Reflect(engine::Archive& a) {
  a("width", width);
  a("height", height);
}

void PixelatedCamera::Awake() {
  // A later instance leaves a living first one in place.
  if (!main_) main_ = engine::Ref<PixelatedCamera>(this);
}

void PixelatedCamera::Start() { Build(); }

void PixelatedCamera::Update() {
  const engine::Screen& screen = engine::Screen::Get();
  if (screen.width() != screenWidth || screen.height() != screenHeight) Build();
}

void PixelatedCamera::Build() {
  engine::Camera* cam = renderCamera.get();
  if (!cam) cam = GetComponent<engine::Camera>();
  const engine::Screen& screen = engine::Screen::Get();
  screenWidth = screen.width();
  screenHeight = screen.height();
  // These floors are written back to the fields, and a factor of zero would otherwise divide by
  // zero below.
  if (screenScaleFactor == 0) screenScaleFactor = 1;
  if (targetScreenSize.width <= 0) targetScreenSize.width = 1;
  if (targetScreenSize.height <= 0) targetScreenSize.height = 1;
  int width = targetScreenSize.width, height = targetScreenSize.height;
  if (mode == PixelScreenMode::Scale) {
    // Whole-number division drops the remainder: a 1366 by 768 screen with factor 4 gives 341 by
    // 192.
    width = screenWidth / int(screenScaleFactor);
    height = screenHeight / int(screenScaleFactor);
  }
  // The old texture is held until the camera and the image have both moved to the new one, so
  // neither is left on a released target.
  engine::RenderTexture* previous = renderTexture.get();
  engine::RenderTexture* made = engine::RenderTexture::Create(
      width, height, 24, engine::Texture2D::FilterMode::Point, object().name + " pixels");
  renderTexture = engine::Ref<engine::RenderTexture>(made);
  if (cam) cam->SetTargetTexture(made);
  if (engine::RawImage* shown = display.get()) shown->SetTexture(made->texture());
  // The texture it replaces gives its renderer target back.
  if (previous) previous->Release();
}

void PixelatedCamera::OnDestroy() {
  if (engine::RenderTexture* t = renderTexture.get()) t->Release();
}

void PixelatedCamera::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("renderCamera", renderCamera);
  a("mode", mode);
  a("targetScreenSize", targetScreenSize);
  a("screenScaleFactor", screenScaleFactor);
  a("display", display);
}
