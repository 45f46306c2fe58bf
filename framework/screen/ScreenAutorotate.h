// Which orientations automatic rotation may choose (scene data of the screen settings).
#pragma once

#include "engine/data/archive.h"

// Holds four independent rotation permissions, all granted by default, and exposes them to an
// archive by name. ScreenSetter copies them to the device screen when it wakes.
struct ScreenAutorotate {
  bool portrait = true;
  bool landscapeLeft = true;
  bool landscapeRight = true;
  bool portraitUpsideDown = true;

  bool Portrait() const { return portrait; }
  bool LandscapeLeft() const { return landscapeLeft; }
  bool LandscapeRight() const { return landscapeRight; }
  bool PortraitUpsideDown() const { return portraitUpsideDown; }

  // The quoted keys, not the field names, identify the values in the archive.
  void Reflect(engine::Archive& a) {
    a("portrait", portrait);
    a("landscapeLeft", landscapeLeft);
    a("landscapeRight", landscapeRight);
    a("portraitUpsideDown", portraitUpsideDown);
  }
};
