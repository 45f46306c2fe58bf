/*
 * Serializes the depth-of-field settings and picks the profile in effect. Volume::Current searches
 * the world anew on each call, so a changed priority, profile or enabled flag counts from the next
 * call.
 */
#include "engine/render/post_process.h"

#include "engine/core/type.h"
#include "engine/scene/world.h"

namespace engine {

void DepthOfField::Reflect(Archive& a) {
  a("active", active);
  a("focusDistance", focusDistance);
  a("blurStart", blurStart);
  a("blurRange", blurRange);
  a("maxRadius", maxRadius);
  // The tests are negated so that NaN fails them as well.
  if (a.reading()) {
    if (!(focusDistance >= 0.0f)) a.Fail("focusDistance", "must not be below 0");
    if (!(blurRange >= 0.0f)) a.Fail("blurRange", "must not be below 0");
    if (!(maxRadius >= 0.0f && maxRadius <= 64.0f)) a.Fail("maxRadius", "must be between 0 and 64 pixels");
  }
}

void VolumeProfile::Reflect(Archive& a) {
  Asset::Reflect(a);
  a("depthOfField", depthOfField);
}

VolumeProfile* Volume::Current() {
  Volume* best = nullptr;
  // A volume without a profile is passed over, so it cannot hide one of lower priority.
  for (Volume* v : World::current().FindAll<Volume>())
    if (v->enabled() && v->profile && (!best || v->priority > best->priority)) best = v;
  return best ? best->profile.get() : nullptr;
}

void Volume::Reflect(Archive& a) {
  Component::Reflect(a);
  a("profile", profile);
  a("priority", priority);
}

void RegisterPostProcessTypes() {
  Types::Register<VolumeProfile>();
  Types::Register<Volume>();
}

}  // namespace engine
