// Immediate-mode GUI over the game: callbacks that lay out buttons, boxes, scroll views, labels and text
// fields once per frame, on an ImGui context fed from the world's input.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/delegate.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

struct ImGuiContext;

namespace engine {

class Window;

// Pixels from the top-left of the screen, y down (the GUI's own frame, unlike the input's).
struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const GuiRect&) const = default;
};

// What a pass laid out, in order (read by tests and by the headless runner).
struct GuiItem {
  enum class Kind { Button, Box, ScrollView, Label, TextField };
  Kind kind = Kind::Label;
  GuiRect rect;      // the label's is empty: it flows inside its scroll view
  std::string text;  // button and label text, the field's contents
  int fontSize = 0;
};

class Gui {
 public:
  // The current world's (made on first use; its pass joins the world's systems, in the render phase).
  static Gui& Get();
  explicit Gui(World& world);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  using Callback = Delegate<void()>;
  // Callbacks run in the order they were added; a callback bound to a destroyed entity is skipped.
  void Add(Callback callback);
  void Remove(const Callback& callback);
  size_t callbackCount() const { return callbacks_.size(); }

  // One pass: feeds the input, runs every callback (each guarded: a throw ends that callback only),
  // and closes the frame. Without a window nothing is drawn but the widgets answer as in one.
  void Invoke();

  // Widgets, valid inside a callback (outside one they do nothing and answer false).
  bool Button(GuiRect rect, std::string_view text, int fontSize);
  void Box(GuiRect rect, std::string_view text, int fontSize);
  // `scroll` is read and written back; `content` is the scrolled area's size.
  void BeginScrollView(GuiRect rect, glm::vec2& scroll, glm::vec2 content);
  void EndScrollView();
  // `<color=NAME>` / `<color=#RRGGBB>` tags colour their text when `richText` is set.
  void Label(std::string_view text, int fontSize, bool richText);
  // Edits `text` in place; answers whether it changed in this pass.
  bool TextField(GuiRect rect, std::string& text, int fontSize);

  // Input and screen as the callbacks see them.
  static bool KeyDown(std::string_view key);
  static int ScreenWidth();
  static int ScreenHeight();
  static ScreenOrientation Orientation();
  // The pixel height of one line of a label at this font size.
  float LineHeight(int fontSize) const;

  // The last pass's layout.
  const std::vector<GuiItem>& items() const { return items_; }

  // Draws into the window's GL context from now on (a CJK font is loaded for it); false when the backend
  // will not start.
  bool AttachWindow(Window& window);
  // Draws the last pass (a drawer of the render step, after the game's own drawing).
  void Draw();
  bool drawing() const { return glReady_; }
  // Lets the GL context go (before its window is closed).
  void DetachWindow();

  // Smallest text drawn; smaller sizes asked for are raised to it so text stays readable.
  static constexpr int kMinFontSize = 12;

 private:
  class FrameStep;
  void Begin();
  void End();
  int NextId() { return ++widgetId_; }
  void ApplyFont(int fontSize);
  void RichLine(std::string_view line, std::vector<glm::vec4>& colours, bool richText);

  World& world_;
  std::unique_ptr<FrameStep> step_;
  ImGuiContext* context_ = nullptr;
  std::vector<Callback> callbacks_;
  std::vector<GuiItem> items_;
  bool inPass_ = false;
  bool framed_ = false;  // a frame was begun and not yet rendered
  int widgetId_ = 0;
  int scrollDepth_ = 0;
  float baseFontSize_ = 13.0f;
  bool glReady_ = false;
  bool hasDrawData_ = false;
  // Per widget id: the text a field last showed (a change made outside reloads an active field) and
  // the scroll a view last reported (a change made outside moves the view).
  std::map<int, std::string> fieldTexts_;
  std::map<int, glm::vec2> scrolls_;
};

// Parses a colour of a `<color=...>` tag: a few names or #RRGGBB[AA]; false when not one.
bool ParseGuiColour(std::string_view text, glm::vec4& out);

}  // namespace engine
