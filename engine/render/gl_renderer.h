// The OpenGL 3.3 core backend.
#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine {

// Draws into the window's context, which must stay alive (and current) while the renderer lives.
// Nothing, with a logged reason, when the shaders cannot be built.
std::unique_ptr<Renderer> CreateGlRenderer(Window& window);

}  // namespace engine
