// The desktop window with its OpenGL 3.3 core context.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "game";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  bool multisample = true;  // ask for 4 samples; quietly without them where the display has none
  // SDL falls back to drivers that draw where nobody sees; only tools that read pixels back want them.
  bool allowOffscreen = false;
};

class Window {
 public:
  // Nothing (and a logged reason, also in *error) when there is no display or no GL 3.3 core.
  static std::unique_ptr<Window> Create(const WindowOptions& options = {}, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetTitle(std::string_view title);
  // In screen units; the drawable size is in pixels and is what the renderer draws into.
  glm::ivec2 size() const;
  glm::ivec2 drawableSize() const;
  // False when the driver will not change the swap interval.
  bool SetVsync(bool on);
  bool vsync() const { return vsync_; }
  // Samples per pixel of the screen's buffer (0 without multisampling).
  int samples() const { return samples_; }
  void Swap();

  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return context_; }
  // "major.minor" and the renderer string, for the start-up log.
  std::string glDescription() const;

 private:
  struct Key {};  // keeps Create the only way to make one

 public:
  explicit Window(Key) {}

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  int samples_ = 0;
  bool videoStarted_ = false;
};

}  // namespace engine
