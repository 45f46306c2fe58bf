/*
 * Holds each world's cursor settings; Set replaces image, hotspot and mode together and counts a
 * change even when the values are the same as before.
 */
#include "engine/input/cursor.h"

#include "engine/scene/world.h"

namespace engine {

void CursorImage::Reflect(Archive& a) {
  Asset::Reflect(a);
  a("width", width);
  a("height", height);
}

Cursor& Cursor::Get() { return World::current().Static<Cursor>(); }

void Cursor::Set(CursorImage* image, glm::vec2 hotspot, CursorMode mode) {
  image_ = Ref<CursorImage>(image);
  hotspot_ = hotspot;
  mode_ = mode;
  ++changes_;
}

void RegisterCursorTypes() { Types::Register<CursorImage>(); }

}  // namespace engine
