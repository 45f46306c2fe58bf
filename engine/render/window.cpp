/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. Creation runs in a
 * fixed order: video subsystem, driver check, GL attributes, window, context, version check, then
 * vsync. Each stage records what it acquired in the object, so a failure at any point leaves the
 * clean-up to the destructor. The other methods assume creation succeeded and use the window
 * unchecked.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace engine {
namespace {

void SetAttributes(bool multisample) {
  // SDL keeps these attributes globally, so a second attempt must not inherit values from the
  // first.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    LogError("cannot open the window: " + why);
    if (error) *error = why;
    return nullptr;
  };
  // Made before anything is opened, so that every early return below releases what has been
  // acquired so far.
  auto w = std::make_unique<Window>(Key{});
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no video: ") + SDL_GetError());
  w->videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string driverName = driver ? driver : "";
  if (!options.allowOffscreen && (driverName == "offscreen" || driverName == "dummy"))
    return fail("no display (the only video driver is \"" + driverName + "\")");

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Each side falls back on its own: 0 by 600 opens as 1280 by 600.
  int width = options.width > 0 ? options.width : 1280, height = options.height > 0 ? options.height : 720;
  // With multisampling first, then without: some displays offer no multisampled formats.
  for (bool multisample : {options.multisample, false}) {
    // SDL reads the attributes when it creates the window, so they come first.
    SetAttributes(multisample);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (w->window_) {
      w->context_ = SDL_GL_CreateContext(w->window_);
      if (w->context_) break;
      // The pixel format belongs to the window, so a retry without multisampling needs a new one.
      SDL_DestroyWindow(w->window_);
      w->window_ = nullptr;
    }
    // If multisampling was not asked for, the second pass would only repeat the first.
    if (!multisample) break;
  }
  if (!w->window_) return fail(std::string("no OpenGL 3.3 core window: ") + SDL_GetError());
  if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0)
    return fail(std::string("cannot use the GL context: ") + SDL_GetError());
  // Needs the context made current above; epoxy reports 3.3 as 33.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33)
    return fail("OpenGL 3.3 core is not available (got " + w->glDescription() + ")");
  int buffers = 0, samples = 0;
  // The driver may grant other values than those requested, so the real ones are read back.
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  w->samples_ = buffers > 0 ? samples : 0;
  // A refusal is only logged; the window is still usable without the requested setting.
  w->SetVsync(options.vsync);
  LogInfo("window: " + std::to_string(width) + "x" + std::to_string(height) + ", GL " + w->glDescription() +
          ", samples " + std::to_string(w->samples_));
  return w;
}

Window::~Window() {
  // Reverse order of creation: the context goes before its window, and the video subsystem last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetTitle(std::string_view title) { SDL_SetWindowTitle(window_, std::string(title).c_str()); }

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

bool Window::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    LogWarning(std::string("window: cannot turn vsync ") + (on ? "on" : "off") + ": " + SDL_GetError());
    return false;
  }
  // Changed only on success, so it keeps the last accepted setting.
  vsync_ = on;
  return true;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

std::string Window::glDescription() const {
  int version = epoxy_gl_version();
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::to_string(version / 10) + "." + std::to_string(version % 10) + " " +
         (renderer ? renderer : "?");
}

}  // namespace engine
