// The picture view: shows an image node's picture and finishes at once.
#pragma once

#include "engine/ui/graphic.h"
#include "interface/display/DisplayUI.h"

class ImageDisplayUI : public DisplayUI {
  ENGINE_TYPE(ImageDisplayUI, DisplayUI)
 public:
  engine::Ref<engine::RawImage> imageUI;

  const engine::TypeInfo& DisplayNodeType() const override { return ImageDisplayNode::StaticType(); }
  void Display(DisplayNode* node) override;
  void Reflect(engine::Archive& a) override;
};
