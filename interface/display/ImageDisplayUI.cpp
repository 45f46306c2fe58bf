/*
 * Puts a node's texture on the raw image and calls ShowOption within the same call.
 */
#include "interface/display/ImageDisplayUI.h"

#include "engine/core/report.h"
#include "engine/ui/sprite.h"

void ImageDisplayUI::Display(DisplayNode* node) {
  auto* image = engine::Cast<ImageDisplayNode>(node);
  engine::RawImage* shown = imageUI.get();
  if (!image || !shown) return;
  // A missing texture or one of another kind gives null, which is passed on and reported as
  // "(none)"; the node still finishes.
  auto* picture = engine::Cast<engine::Texture2D>(image->texture2D.get());
  shown->SetTexture(picture);
  engine::Report("picture", picture ? (picture->path().empty() ? picture->name : picture->path()) : "(none)");
  ShowOption();
}

void ImageDisplayUI::Reflect(engine::Archive& a) {
  DisplayUI::Reflect(a);
  a("imageUI", imageUI);
}
