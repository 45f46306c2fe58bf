// A low-resolution view: its camera draws into a small point-filtered texture that a raw image shows
// over the screen, made again whenever the screen changes size.
#pragma once

#include "engine/core/enum_values.h"
#include "engine/render/render_texture.h"
#include "engine/render/scene_components.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

enum class PixelScreenMode { Resize = 0, Scale = 1 };
ENGINE_ENUM_VALUES(PixelScreenMode, Resize, Scale)

struct ScreenSize {
  int width = 256;
  int height = 144;
  void Reflect(engine::Archive& a);
};

class PixelatedCamera final : public engine::Behaviour {
  ENGINE_TYPE(PixelatedCamera, engine::Behaviour)
 public:
  // The first one made while none is alive.
  static PixelatedCamera* main() { return main_.get(); }

  engine::Ref<engine::Camera> renderCamera;  // its own camera when not set
  engine::Ref<engine::RenderTexture> renderTexture;
  int screenWidth = 0;  // the screen size when the texture was made
  int screenHeight = 0;
  PixelScreenMode mode = PixelScreenMode::Resize;
  ScreenSize targetScreenSize;
  unsigned int screenScaleFactor = 1;
  engine::Ref<engine::RawImage> display;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void Build();

  static engine::Ref<PixelatedCamera> main_;
};
