// Handles to resources a renderer owns; plain values, zero means none, never reused.
#pragma once

#include <cstdint>

namespace engine {

// A handle reads as none when its id is 0; a renderer refuses ids it no longer holds.
template <class Tag>
struct Handle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Handle, Handle) = default;
};

// A texture: RGBA8 or single-channel R8 image on the renderer side.
using Texture = Handle<struct TextureTag>;
// Geometry uploaded from a MeshData.
using Mesh = Handle<struct MeshTag>;
// An offscreen colour buffer (with optional depth) that cameras can draw into.
using RenderTarget = Handle<struct RenderTargetTag>;

}  // namespace engine
