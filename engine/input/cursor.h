// The mouse cursor: which image it shows, where its hotspot is, and who draws it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/data/asset.h"

namespace engine {

// A cursor picture of the content; its size places hotspots given relative to it.
class CursorImage final : public Asset {
  ENGINE_TYPE(CursorImage, Asset)
 public:
  int width = 0;  // pixels
  int height = 0;
  void Reflect(Archive& a) override;
};

enum class CursorMode {
  Auto = 0,           // the platform's own cursor where it has one
  ForceSoftware = 1,  // drawn by the game at the pointer
};

class Cursor {
 public:
  static Cursor& Get();  // the current world's

  // `image` nothing: the platform's default arrow. The hotspot is in pixels from the image's top-left.
  void Set(CursorImage* image, glm::vec2 hotspot, CursorMode mode);

  CursorImage* image() const { return image_.get(); }
  glm::vec2 hotspot() const { return hotspot_; }
  CursorMode mode() const { return mode_; }
  int changes() const {
    return changes_;
  }  // how many times it was set (the window layer re-applies on change)

 private:
  Ref<CursorImage> image_;
  glm::vec2 hotspot_{0.0f};
  CursorMode mode_ = CursorMode::Auto;
  int changes_ = 0;
};

// Registers the cursor image asset type.
void RegisterCursorTypes();

}  // namespace engine
