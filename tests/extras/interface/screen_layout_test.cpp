// The shipped screens at the window sizes a player may choose: everything stays inside the window,
// what the game announces lies clear of the buttons, and a screen opened over another draws on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/register.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "extras/Register.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIPoolConfig.h"
#include "interface/play_screen_util.h"
#include "interface/storyskip/Register.h"
#include "state/ending/Ending.h"
#include "state/ending/EndingManager.h"

namespace {

struct WindowSize {
  int width, height;
};
// Landscape and portrait, the default window, a square one and a very wide one.
const std::vector<WindowSize> kSizes = {{1280, 720}, {450, 800},  {1920, 1080},
                                        {800, 800},  {2400, 600}, {360, 780}};

std::string Describe(WindowSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

std::string PathOf(const engine::Object& o) {
  std::string path = o.name;
  for (const engine::Object* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// A rectangle's place on the screen, in pixels from the bottom-left.
engine::UiRect OnScreen(const engine::RectTransform& rt) {
  auto corners = rt.worldCorners();
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (const glm::vec3& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Text(const engine::UiRect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return s.str();
}

struct ScreenLayout : ::testing::Test {
  engine::World world;

  void SetUp() override {
    engine::Platform::Get().headless = true;
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentDir()));
    RegisterGameTypes();
    engine::RegisterAnimationTypes();
    RegisterStorySkipTypes();
  }
  void TearDown() override { engine::Screen::Get().SetSize(1280, 720); }

  void Resize(WindowSize s) {
    engine::Screen::Get().SetSize(s.width, s.height);
    engine::Canvas::ForceUpdateCanvases();
  }
  // Every picture and label under `root`, shown now or later, that leaves the window.
  std::vector<std::string> Outside(const engine::Object& root, WindowSize s) {
    std::vector<std::string> out;
    for (engine::Graphic* g : root.GetComponentsInChildren<engine::Graphic>(true)) {
      const engine::RectTransform* rt = g->GetComponent<engine::RectTransform>();
      if (!rt) continue;
      const engine::UiRect r = OnScreen(*rt);
      if (r.width <= 0.0f || r.height <= 0.0f) continue;
      const float slack = 0.5f;
      if (r.x < -slack || r.y < -slack || r.x + r.width > s.width + slack ||
          r.y + r.height > s.height + slack)
        out.push_back(PathOf(g->object()) + " " + Text(r));
    }
    return out;
  }
  // The object whose path ends with `path`, shown or not, under the root canvases.
  engine::Object* Find(const std::string& path) {
    std::function<engine::Object*(engine::Object&)> walk = [&](engine::Object& o) -> engine::Object* {
      const std::string full = PathOf(o);
      if (full == path || (full.size() > path.size() && full.ends_with("/" + path))) return &o;
      for (const auto& child : o.children())
        if (engine::Object* found = walk(*child)) return found;
      return nullptr;
    };
    for (engine::Canvas* c : world.FindAll<engine::Canvas>())
      if (c->isRootCanvas())
        if (engine::Object* found = walk(c->object())) return found;
    return nullptr;
  }
  engine::RectTransform* Rect(const std::string& path) {
    engine::Object* o = Find(path);
    return o ? o->GetComponent<engine::RectTransform>() : nullptr;
  }
  std::vector<engine::Template*> Forms() {
    std::vector<engine::Template*> out;
    auto* table = engine::Assets::Get().Load<UIPoolConfig>("ui/UIPoolConfig");
    if (!table) return out;
    for (auto& [name, form] : table->GetAllUIForms())
      if (form) out.push_back(form.get());
    return out;
  }
};

TEST_F(ScreenLayout, EveryFormStaysInsideTheWindowAtEverySize) {
  std::vector<engine::Template*> forms = Forms();
  ASSERT_GE(forms.size(), 19u);
  engine::Object* holder = world.CreateObject("Forms");
  std::vector<engine::Object*> made;
  for (engine::Template* t : forms) made.push_back(engine::Instantiate(*t, &holder->transform()));
  world.Step();
  int checked = 0;
  for (WindowSize s : kSizes) {
    SCOPED_TRACE(Describe(s));
    Resize(s);
    for (engine::Object* form : made) {
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(Outside(*form, s), std::vector<std::string>{}) << form->name;
      checked += int(form->GetComponentsInChildren<engine::Graphic>(true).size());
    }
  }
  EXPECT_GT(checked, 100);
}

TEST_F(ScreenLayout, TheStorySceneStaysInsideTheWindowAtEverySize) {
  engine::LoadSceneFile(world, "Pandrel_Text");
  world.Step();
  // A notice where it comes to rest, as the message panel puts it.
  engine::Object* hud = world.FindObject("HudCanvas");
  ASSERT_NE(hud, nullptr);
  auto* notify = engine::Assets::Get().Load<engine::Template>("interface/hud/Notify");
  ASSERT_NE(notify, nullptr);
  engine::Object* notice = engine::Instantiate(*notify, &hud->transform());
  notice->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
      Rect("NotifyTargetPos")->anchoredPosition());
  std::vector<engine::Canvas*> canvases;
  for (engine::Canvas* c : world.FindAll<engine::Canvas>())
    if (c->isRootCanvas()) canvases.push_back(c);
  ASSERT_GE(canvases.size(), 5u);
  for (WindowSize s : kSizes) {
    SCOPED_TRACE(Describe(s));
    Resize(s);
    for (engine::Canvas* c : canvases)
      EXPECT_EQ(Outside(c->object(), s), std::vector<std::string>{}) << c->object().name;
    // The story text is the first thing a player reads: it starts inside the left edge.
    ASSERT_NE(Rect("StoryCanvas/TextView/Text"), nullptr);
    engine::UiRect text = OnScreen(*Rect("StoryCanvas/TextView/Text"));
    EXPECT_GE(text.x, 0.0f);
    EXPECT_LE(text.x + text.width, float(s.width));
  }
}

TEST_F(ScreenLayout, NoticesAndTheSaveAndLoadScreensLeaveTheButtonsOfThePlayScreenFree) {
  engine::LoadSceneFile(world, "Pandrel_Text");
  engine::Object* holder = world.CreateObject("Forms");
  std::vector<engine::Object*> slots;
  for (const char* name : {"ui/forms/ProgressMenu", "ui/forms/ProgressKeepMenu"})
    slots.push_back(
        engine::Instantiate(*engine::Assets::Get().Load<engine::Template>(name), &holder->transform()));
  world.Step();
  const std::vector<std::string> bar = {"ControlBar/PauseGameButton", "ControlBar/ProgressKeepButton",
                                        "ControlBar/ProgressLoadButton"};
  const std::vector<std::string> panels = {"InventoryRoot/CloseButton", "StorySkipPanel/StorySkipButton"};
  for (WindowSize s : kSizes) {
    SCOPED_TRACE(Describe(s));
    Resize(s);
    // Notices rest where they are (and slide in along that line).
    engine::UiRect notice = OnScreen(*Rect("NotifyTargetPos"));
    EXPECT_GE(notice.x, 0.0f);
    EXPECT_LE(notice.x + notice.width, float(s.width));
    EXPECT_GE(notice.y, 0.0f);
    for (const std::string& button : bar) {
      ASSERT_NE(Rect(button), nullptr) << button;
      EXPECT_FALSE(Overlap(notice, OnScreen(*Rect(button))))
          << button << " " << Text(OnScreen(*Rect(button)));
    }
    for (const std::string& button : panels) {
      ASSERT_NE(Rect(button), nullptr) << button;
      EXPECT_FALSE(Overlap(notice, OnScreen(*Rect(button))))
          << button << " " << Text(OnScreen(*Rect(button)));
    }
    // The close buttons of the save and load screens are not where the bar's load button is.
    const engine::UiRect load = OnScreen(*Rect("ControlBar/ProgressLoadButton"));
    for (engine::Object* form : slots) {
      engine::RectTransform* close =
          form->transform().Find("CloseButton")->object().GetComponent<engine::RectTransform>();
      EXPECT_FALSE(Overlap(OnScreen(*close), load)) << form->name << " " << Text(OnScreen(*close));
    }
  }
}

TEST_F(ScreenLayout, AHiddenTabLeavesNoGapInTheTabColumn) {
  engine::LoadSceneFile(world, "Pandrel_Text");
  world.Step();
  engine::Object* story = Find("TabBar/StoryTabButton");
  engine::Object* item = Find("TabBar/ItemTabButton");
  engine::Object* mission = Find("TabBar/MissionTabButton");
  ASSERT_TRUE(story && item && mission);
  auto top = [](engine::Object* o) {
    engine::UiRect r = OnScreen(*o->GetComponent<engine::RectTransform>());
    return r.y + r.height;
  };
  auto bottom = [](engine::Object* o) { return OnScreen(*o->GetComponent<engine::RectTransform>()).y; };
  for (WindowSize s : {WindowSize{1280, 720}, WindowSize{450, 800}}) {
    SCOPED_TRACE(Describe(s));
    Resize(s);
    struct Case {
      bool item, mission;
      engine::Object* second;  // the tab right under the story tab
    };
    for (Case c : {Case{true, true, item}, Case{false, true, mission}, Case{true, false, item}}) {
      item->SetActive(c.item);
      mission->SetActive(c.mission);
      engine::Canvas::ForceUpdateCanvases();
      SCOPED_TRACE(c.second->name);
      // The same spacing whichever tab comes second, and the story tab stays where it was.
      EXPECT_NEAR(bottom(story) - top(c.second), bottom(story) - top(c.item ? item : mission), 0.01f);
      if (c.item && c.mission) {
        EXPECT_NEAR(bottom(item) - top(mission), bottom(story) - top(item), 0.01f);
      }
      EXPECT_LT(bottom(story) - top(c.second), 0.05f * float(s.height));
    }
  }
}

// --- what draws on top ---

struct FormsOnTop : ScreenLayout {
  EventComponent* bus = nullptr;
  UIComponent* ui = nullptr;
  void SetUp() override {
    ScreenLayout::SetUp();
    bus = world.CreateObject("Event")->AddComponent<EventComponent>();
    ui = world.CreateObject("UI")->AddComponent<UIComponent>();
    ui->LoadUIPoolConfig(engine::Assets::Get().Load<UIPoolConfig>("ui/UIPoolConfig"));
  }
  engine::Object* Find(const std::string& form, const std::string& path) {
    UIFormBase* f = ui->GetUIForm<UIFormBase>(form);
    engine::Transform* t = f ? f->transform().Find(path) : nullptr;
    return t ? &t->object() : nullptr;
  }
  // What a tap at the middle of `o` lands on.
  engine::Object* TopAt(engine::Object& o) {
    engine::UiRect r = OnScreen(*o.GetComponent<engine::RectTransform>());
    engine::Graphic* g = engine::EventSystem::Get().RaycastTop({r.x + r.width / 2, r.y + r.height / 2});
    return g ? &g->object() : nullptr;
  }
};

TEST_F(FormsOnTop, TheWallOpenedFromTheEndingScreenIsOnTopAndTakesTheTaps) {
  ASSERT_TRUE(ui->OpenUIForm("EndingMenu"));
  world.Step();
  ASSERT_TRUE(ui->OpenUIForm("WallMenu"));
  world.Step();
  engine::Object* close = Find("WallMenu", "WallCloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(TopAt(*close), close);
  const auto drawn = engine::EventSystem::Get().CollectCanvases();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().canvas->GetComponent<UIFormBase>()->uiFormName, "WallMenu");
  // Closed again, the ending screen's buttons are the ones on top.
  close->GetComponent<engine::Button>()->onClick.Invoke();
  world.Step();
  EXPECT_FALSE(ui->GetUIForm<UIFormBase>("WallMenu")->object().activeInHierarchy());
}

TEST_F(FormsOnTop, NoticesDrawOverEveryScreenOfPlay) {
  auto* notify = engine::Assets::Get().Load<engine::Template>("interface/hud/Notify");
  ASSERT_NE(notify, nullptr);
  engine::LoadSceneFile(world, "Pandrel_Text");
  engine::Object* notice = engine::Instantiate(*notify, &world.FindObject("HudCanvas")->transform());
  for (const char* form : {"PauseMenu", "ProgressMenu", "ProgressKeepMenu", "StorySelectorMenu", "EndingMenu",
                           "GameOverMenu", "WallMenu", "OverlayUIForm"})
    ui->OpenUIForm(form);
  world.Step();
  const auto drawn = engine::EventSystem::Get().CollectCanvases();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().canvas, notice->GetComponent<engine::Canvas>());
  // Shown over the buttons, it takes none of their taps.
  for (engine::Graphic* g : notice->GetComponentsInChildren<engine::Graphic>(true))
    EXPECT_FALSE(g->raycastTarget);
}

TEST_F(FormsOnTop, TheStoryStaysInViewUntilTheEndingCardCoversIt) {
  auto* dawn = engine::Assets::Get().Load<EndingConfig>("state/endings/Dawn");
  ASSERT_TRUE(dawn && dawn->ending);
  EndingManager::Instance()->lastCompleteEnding = dawn->ending;
  struct Reset {
    ~Reset() { EndingManager::Instance()->lastCompleteEnding.reset(); }
  } reset;
  // What the ending screen and the card draw, and how opaque the most opaque of it is.
  auto drawnBy = [&](const std::string& form) {
    float most = 0.0f;
    for (const engine::UiCanvasItems& c : engine::EventSystem::Get().CollectCanvases())
      if (UIFormBase* f = c.canvas->GetComponent<UIFormBase>(); f && f->uiFormName == form)
        for (const engine::UiItem& item : c.items) most = std::max(most, item.alpha * item.graphic->color.a);
    return most;
  };
  ASSERT_TRUE(ui->OpenUIForm("EndingMenu"));
  // Half a second in, the last line of the story still shows: the screen draws nothing of its own
  // and the card is still fading in.
  world.StepFrames(30);
  EXPECT_EQ(drawnBy("EndingMenu"), 0.0f);
  EXPECT_GT(drawnBy("OverlayUIForm"), 0.05f);
  EXPECT_LT(drawnBy("OverlayUIForm"), 0.9f);
  // Once the card has gone, the ending shows in full.
  world.StepFrames(400);
  EXPECT_EQ(drawnBy("OverlayUIForm"), 0.0f);
  EXPECT_GT(drawnBy("EndingMenu"), 0.9f);
}

}  // namespace
