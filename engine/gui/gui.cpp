/*
 * Runs GUI callbacks in an ImGui context of its own, one Gui for each World. On Render, FrameStep
 * calls Invoke, which feeds the input to ImGui, opens one window over the whole screen, runs the
 * callbacks and finishes the frame; Draw later sends that result to OpenGL. Widgets work only
 * during this pass. Their ids count the calls made since the pass began, so scroll positions and
 * text fields keep their state only while the callbacks make the same widget calls in the same
 * order. Without an attached window the passes still run but nothing is drawn.
 */
#include "engine/gui/gui.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/window.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Gui needs its World to be constructed, so the World's store holds this empty slot and Gui::Get
// fills it on first use.
struct GuiSlot {
  std::unique_ptr<Gui> gui;
};

// Keys the text field edits with, as ImGui's key slots and our key names.
struct KeyPair {
  ImGuiKey_ slot;
  const char* name;
};
// Used twice and must agree both times: the constructor maps each slot to an engine key index, and
// Begin writes the key's state at that index. The letters serve ImGui's select all, copy, paste,
// cut, redo and undo.
constexpr KeyPair kKeys[] = {
    {ImGuiKey_Tab, "tab"},
    {ImGuiKey_LeftArrow, "left"},
    {ImGuiKey_RightArrow, "right"},
    {ImGuiKey_UpArrow, "up"},
    {ImGuiKey_DownArrow, "down"},
    {ImGuiKey_PageUp, "page up"},
    {ImGuiKey_PageDown, "page down"},
    {ImGuiKey_Home, "home"},
    {ImGuiKey_End, "end"},
    {ImGuiKey_Insert, "insert"},
    {ImGuiKey_Delete, "delete"},
    {ImGuiKey_Backspace, "backspace"},
    {ImGuiKey_Space, "space"},
    {ImGuiKey_Enter, "return"},
    {ImGuiKey_Escape, "escape"},
    {ImGuiKey_KeyPadEnter, "enter"},
    {ImGuiKey_A, "a"},
    {ImGuiKey_C, "c"},
    {ImGuiKey_V, "v"},
    {ImGuiKey_X, "x"},
    {ImGuiKey_Y, "y"},
    {ImGuiKey_Z, "z"},
};

// A name without a key index counts as not held, and GetKey is not asked about it.
bool Held(const Input& in, const char* name) { return Input::KeyIndex(name) >= 0 && in.GetKey(name); }

ImU32 ToU32(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

// Owned by the Gui it refers to, so the reference cannot outlive its object.
class Gui::FrameStep final : public System {
 public:
  explicit FrameStep(Gui& gui) : gui_(gui) {}
  void Render() override { gui_.Invoke(); }

 private:
  Gui& gui_;
};

Gui& Gui::Get() {
  World& w = World::current();
  auto& slot = w.Static<GuiSlot>();
  if (!slot.gui) slot.gui = std::make_unique<Gui>(w);
  return *slot.gui;
}

Gui::Gui(World& world) : world_(world), step_(std::make_unique<FrameStep>(*this)) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // layouts are the callers' own, nothing to keep between runs
  io.LogFilename = nullptr;
  // A key the engine does not know gets a negative index, which Begin skips.
  for (const KeyPair& k : kKeys) io.KeyMap[k.slot] = Input::KeyIndex(k.name);
  io.Fonts->AddFontDefault();
  io.Fonts->Build();
  baseFontSize_ = io.Fonts->Fonts[0]->FontSize;
  ImGui::StyleColorsDark();
  if (previous) ImGui::SetCurrentContext(previous);
  world_.AddSystem(step_.get());
}

Gui::~Gui() {
  // The step goes first so that no Render reaches a Gui being torn down; the backend is shut down
  // while its context still exists.
  world_.RemoveSystem(step_.get());
  DetachWindow();
  ImGui::DestroyContext(context_);
}

void Gui::Add(Callback callback) { callbacks_.push_back(std::move(callback)); }

void Gui::Remove(const Callback& callback) {
  for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it)
    if (*it == callback) {
      // A reverse iterator's base() is one element further on, so next(it).base() is the element
      // found. Removing A from A, B, A leaves A, B.
      callbacks_.erase(std::next(it).base());
      return;
    }
}

void Gui::Invoke() {
  // Cleared even when no callback is left, so the items describe the latest pass and not an
  // earlier one.
  items_.clear();
  widgetId_ = 0;
  std::erase_if(callbacks_, [](const Callback& c) { return !c.alive(); });
  if (callbacks_.empty()) {
    // Without this, Draw would go on showing the last picture after the final callback went away.
    hasDrawData_ = false;
    return;
  }
  Begin();
  inPass_ = true;
  const auto list = callbacks_;  // a callback may add or remove others
  for (const Callback& callback : list) {
    // Asked again here, since an earlier callback in this pass may have destroyed the entity this
    // one is bound to.
    if (!callback.alive()) continue;
    world_.Guard("GUI callback", nullptr, [&] { callback(); });
    // A callback that threw or forgot leaves its scroll views open; close them for the next one.
    while (scrollDepth_ > 0) EndScrollView();
  }
  inPass_ = false;
  End();
}

void Gui::Begin() {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  Input& in = Input::Get();
  // At least one pixel, so a screen without a size does not give ImGui an empty display.
  const float w = float(std::max(ScreenWidth(), 1));
  const float h = float(std::max(ScreenHeight(), 1));
  io.DisplaySize = ImVec2(w, h);
  float dt = world_.time.unscaledDeltaTime;
  // ImGui requires a positive time step, so a frame with no elapsed time counts as a sixtieth of a
  // second.
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
  if (in.mousePresent) {
    glm::vec2 p = in.mousePosition();
    // Input measures y from the bottom and ImGui from the top: at height 600, y 100 becomes 500.
    io.MousePos = ImVec2(p.x, h - p.y);
  } else {
    // ImGui reads this position as no mouse, so nothing is hovered.
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  }
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = in.GetMouseButton(b);
  io.MouseWheel = in.mouseScrollDelta().y;
  io.MouseWheelH = in.mouseScrollDelta().x;
  // Backspace and line ends are dropped from the text because they already arrive as keys through
  // kKeys.
  std::string typed;
  for (char c : in.inputString())
    if (c != '\b' && c != '\n' && c != '\r') typed += c;
  if (!typed.empty()) io.AddInputCharactersUTF8(typed.c_str());
  for (const KeyPair& k : kKeys)
    if (int index = io.KeyMap[k.slot]; index >= 0) io.KeysDown[index] = in.GetKey(k.name);
  io.KeyCtrl = Held(in, "left ctrl") || Held(in, "right ctrl");
  io.KeyShift = Held(in, "left shift") || Held(in, "right shift");
  io.KeyAlt = Held(in, "left alt") || Held(in, "right alt");
  io.KeySuper = Held(in, "left cmd") || Held(in, "right cmd");

  // The backend's step must come before ImGui::NewFrame. Without OpenGL it is skipped, and the
  // atlas built in the constructor is enough for the frame.
  if (glReady_) ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  framed_ = true;
  // The window starts at the origin with no padding or border and fills the display, so widget
  // rectangles are plain screen coordinates.
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##gui", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing);
  // The window has taken these two values by now; popping them here gives the widgets and scroll
  // views inside the normal style.
  ImGui::PopStyleVar(2);
}

void Gui::End() {
  if (!framed_) return;
  ImGui::End();
  // Only builds the draw lists; nothing reaches the screen before Draw.
  ImGui::Render();
  framed_ = false;
  hasDrawData_ = true;
}

// The font is scaled, not reloaded: with a 24-pixel base, size 36 gives a scale of 1.5. Sizes
// below kMinFontSize, zero included, are raised to it. The scale belongs to the current window, so
// each widget sets it again.
void Gui::ApplyFont(int fontSize) {
  ImGui::SetWindowFontScale(float(std::max(fontSize, kMinFontSize)) / baseFontSize_);
}

// Applies the same minimum as ApplyFont, so a caller's layout matches the text as drawn.
float Gui::LineHeight(int fontSize) const { return float(std::max(fontSize, kMinFontSize)); }

bool Gui::Button(GuiRect r, std::string_view text, int fontSize) {
  if (!inPass_) return false;
  items_.push_back({GuiItem::Kind::Button, r, std::string(text), fontSize});
  ApplyFont(fontSize);
  ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
  // The number keeps two buttons with the same text apart.
  ImGui::PushID(NextId());
  std::string label(text);
  bool clicked = ImGui::Button(label.c_str(), ImVec2(r.width, r.height));
  ImGui::PopID();
  return clicked;
}

void Gui::Box(GuiRect r, std::string_view text, int fontSize) {
  if (!inPass_) return;
  items_.push_back({GuiItem::Kind::Box, r, std::string(text), fontSize});
  // A box keeps no state but still takes a number, as the other widgets do.
  NextId();
  ApplyFont(fontSize);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImGuiStyle& style = ImGui::GetStyle();
  ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
  // Opaque: the console's box hides the game under it.
  ImVec4 fill = style.Colors[ImGuiCol_WindowBg];
  fill.w = 1.0f;
  draw->AddRectFilled(a, b, ImGui::ColorConvertFloat4ToU32(fill), style.FrameRounding);
  draw->AddRect(a, b, ImGui::GetColorU32(ImGuiCol_Border), style.FrameRounding);
  if (!text.empty()) {
    std::string t(text);
    ImVec2 size = ImGui::CalcTextSize(t.c_str());
    // Centred across: text 80 wide in a box of 200 starts 60 from the left. Text wider than the
    // box sticks out on both sides.
    draw->AddText(ImVec2(r.x + (r.width - size.x) / 2, r.y + style.FramePadding.y),
                  ImGui::GetColorU32(ImGuiCol_Text), t.c_str());
  }
}

void Gui::BeginScrollView(GuiRect r, glm::vec2& scroll, glm::vec2 content) {
  if (!inPass_) return;
  items_.push_back({GuiItem::Kind::ScrollView, r, {}, 0});
  int id = NextId();
  ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
  ImGui::SetNextWindowContentSize(ImVec2(content.x, content.y));
  // The return value is ignored because ImGui wants EndChild whether or not the child is visible.
  ImGui::BeginChild(ImGuiID(0x5c0000 + id), ImVec2(r.width, r.height), false,
                    ImGuiWindowFlags_HorizontalScrollbar);
  ++scrollDepth_;
  auto it = scrolls_.find(id);
  // `scroll` goes both ways. If the last pass recorded 40 and the caller now holds 0, the view is
  // moved to 0; if the caller still holds 40 and the wheel has moved the view to 70, the caller
  // receives 70.
  if (it != scrolls_.end() && it->second != scroll) {
    // Moved by the caller since the last pass.
    ImGui::SetScrollX(scroll.x);
    ImGui::SetScrollY(scroll.y);
  } else {
    scroll = glm::vec2(ImGui::GetScrollX(), ImGui::GetScrollY());
  }
  scrolls_[id] = scroll;
}

void Gui::EndScrollView() {
  // A surplus call is ignored, since EndChild without an open child would break ImGui's window
  // nesting.
  if (scrollDepth_ <= 0) return;
  ImGui::EndChild();
  --scrollDepth_;
}

// Accepts the exact lower-case names below, or # with six or eight hex digits. `out` is written
// only on success.
bool ParseGuiColour(std::string_view text, glm::vec4& out) {
  struct Named {
    const char* name;
    glm::vec4 colour;
  };
  static const Named kNames[] = {
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},       {"yellow", {1, 1, 0, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"lime", {0, 1, 0, 1}},
  };
  for (const Named& n : kNames)
    if (text == n.name) {
      out = n.colour;
      return true;
    }
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  glm::vec4 c{1.0f};
  // Reads two digits per channel: "#ff8000" gives 255, 128 and 0, so about 1, 0.5 and 0. Alpha
  // stays 1 unless a fourth pair is there.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    unsigned v = 0;
    const char* from = text.data() + 1 + i * 2;
    auto [end, ec] = std::from_chars(from, from + 2, v, 16);
    // from_chars stops at the first character that is not a digit, so "1g" parses as 1 but ends
    // early and is refused.
    if (ec != std::errc() || end != from + 2) return false;
    c[int(i)] = float(v) / 255.0f;
  }
  out = c;
  return true;
}

// `colours` is a stack whose bottom is the label's base colour and is not popped, so back() is
// valid throughout. The line "a<color=red>b</color>" becomes "a" in the base colour and "b" in
// red, after which the stack is as before.
void Gui::RichLine(std::string_view line, std::vector<glm::vec4>& colours, bool richText) {
  struct Piece {
    glm::vec4 colour;
    std::string text;
  };
  std::vector<Piece> pieces;
  auto emit = [&](std::string_view t) {
    if (!t.empty()) pieces.push_back({colours.back(), std::string(t)});
  };
  size_t i = 0;
  while (richText && i < line.size()) {
    size_t open = line.find('<', i);
    if (open == std::string_view::npos) break;
    size_t close = line.find('>', open);
    if (close == std::string_view::npos) break;
    std::string_view tag = line.substr(open + 1, close - open - 1);
    glm::vec4 c;
    if (tag.starts_with("color=") && ParseGuiColour(tag.substr(6), c)) {
      emit(line.substr(i, open - i));
      colours.push_back(c);
    } else if (tag == "/color" && colours.size() > 1) {
      emit(line.substr(i, open - i));
      colours.pop_back();
    } else {
      emit(line.substr(i, close + 1 - i));  // not a tag we know: shown as typed
    }
    i = close + 1;
  }
  // The rest after the last complete tag, or the whole line when rich text is off.
  emit(line.substr(std::min(i, line.size())));
  // An empty line must still put out an item, or the lines after it would move up.
  if (pieces.empty()) {
    ImGui::TextUnformatted("");
    return;
  }
  for (size_t p = 0; p < pieces.size(); ++p) {
    // Continues on the same line with no gap, so the pieces read as one text.
    if (p > 0) ImGui::SameLine(0, 0);
    ImGui::PushStyleColor(ImGuiCol_Text, ToU32(pieces[p].colour));
    ImGui::TextUnformatted(pieces[p].text.c_str(), pieces[p].text.c_str() + pieces[p].text.size());
    ImGui::PopStyleColor();
  }
}

void Gui::Label(std::string_view text, int fontSize, bool richText) {
  if (!inPass_) return;
  items_.push_back({GuiItem::Kind::Label, {}, std::string(text), fontSize});
  NextId();
  ApplyFont(fontSize);
  ImVec4 base = ImGui::GetStyleColorVec4(ImGuiCol_Text);
  // Declared outside the loop, so a colour opened on one line carries on into the next until it is
  // closed.
  std::vector<glm::vec4> colours{glm::vec4(base.x, base.y, base.z, base.w)};
  size_t start = 0;
  while (true) {
    // Text ending in a line break gets a further empty line: "a\n" is drawn as "a" and "".
    size_t end = text.find('\n', start);
    RichLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
             colours, richText);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

bool Gui::TextField(GuiRect r, std::string& text, int fontSize) {
  if (!inPass_) return false;
  int id = NextId();
  ApplyFont(fontSize);
  ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
  std::string label = "##field" + std::to_string(id);
  ImGuiID imguiId = ImGui::GetID(label.c_str());
  auto it = fieldTexts_.find(id);
  // An active field edits its own copy; text changed outside (emptied after a confirm) must reach it.
  if (it != fieldTexts_.end() && it->second != text && ImGui::GetActiveID() == imguiId)
    ImGui::ClearActiveID();
  // Half of the spare height goes above the text and half below: a field 40 high with a 24-pixel
  // font gets 8 on each side.
  float pad = std::max(0.0f, (r.height - ImGui::GetFontSize()) / 2);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, pad));
  ImGui::PushItemWidth(r.width);
  bool changed = ImGui::InputText(label.c_str(), &text);
  ImGui::PopItemWidth();
  ImGui::PopStyleVar();
  // Stored after editing, so a difference found in the next pass comes from the caller and not
  // from the user's typing.
  fieldTexts_[id] = text;
  items_.push_back({GuiItem::Kind::TextField, r, text, fontSize});
  return changed;
}

bool Gui::KeyDown(std::string_view key) { return Input::Get().GetKeyDown(key); }
int Gui::ScreenWidth() { return Screen::Get().width(); }
int Gui::ScreenHeight() { return Screen::Get().height(); }
ScreenOrientation Gui::Orientation() { return Screen::Get().orientation(); }

bool Gui::AttachWindow(Window& window) {
  (void)window;  // its context is the current one; the backend draws into whatever is current
  if (glReady_) return true;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Log lines and names may be Chinese: the window's font carries the common CJK set.
  std::error_code ec;
  if (std::filesystem::exists(kUiFontPath, ec)) {
    // Empties the atlas so that the font added next becomes Fonts[0], whose size is read below.
    io.Fonts->Clear();
    ImFontConfig config;
    // One horizontal sample per glyph keeps the atlas small, as the CJK set holds thousands of
    // glyphs.
    config.OversampleH = 1;
    ImFont* font = io.Fonts->AddFontFromFileTTF(kUiFontPath, 24.0f, &config,
                                                io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    // A font file that does not load still leaves one font, so Fonts[0] exists.
    if (!font) io.Fonts->AddFontDefault();
    io.Fonts->Build();
    // ApplyFont divides by this value, so it has to change together with the font.
    baseFontSize_ = io.Fonts->Fonts[0]->FontSize;
  }
  glReady_ = ImGui_ImplOpenGL3_Init("#version 330");
  if (!glReady_) LogWarning("gui: the OpenGL backend did not start; the GUI is not drawn");
  if (previous) ImGui::SetCurrentContext(previous);
  return glReady_;
}

void Gui::DetachWindow() {
  if (!glReady_) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_Shutdown();
  glReady_ = false;
  // The last frame is dropped too, so Draw has nothing to show until another pass has run.
  hasDrawData_ = false;
  if (previous && previous != context_) ImGui::SetCurrentContext(previous);
}

// Shows the latest finished pass and may be repeated between passes, since ImGui keeps the draw
// data until its next NewFrame.
void Gui::Draw() {
  if (!glReady_ || !hasDrawData_) return;
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
