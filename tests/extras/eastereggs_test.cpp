// The flashback form and the developer page over the game's own form table: the flashback shows its panels
// for their times and then completes (at once when it has none), and the developer page leads back to the
// about screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/audio/clip.h"
#include "engine/audio/source.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/ui/selectable.h"
#include "extras/Register.h"
#include "extras/eastereggs/ComputerUIForm.h"
#include "extras/eastereggs/DeveloperUIForm.h"
#include "extras/eastereggs/FlashBackingEasterEggsUIForm.h"
#include "framework/audio/AudioComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIPoolConfig.h"

namespace {

// Each test gets a new world with an event bus and a UI component, set up before its body runs.
// The completion event is only counted here; the tests step the world by hand and use the count
// both to end their loops and to notice a second completion.
struct EasterEggTest : ::testing::Test {
  engine::World world;
  UIComponent* ui = nullptr;
  EventComponent* bus = nullptr;
  int completions = 0;

  void SetUp() override {
    const std::string content = test_paths::Content();
    // Types are registered and the content folder is set before the first Load below, which reads
    // through that source.
    RegisterGameTypes();
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content));
    bus = world.CreateObject("Event")->AddComponent<EventComponent>();
    ui = world.CreateObject("UI")->AddComponent<UIComponent>();
    ui->LoadUIPoolConfig(engine::Assets::Get().Load<UIPoolConfig>("ui/UIPoolConfig"));
    bus->Subscription<EasterEggs_FlashBackingCompleteEventArgs>(
        EventHandler([this](EventArgs&) { ++completions; }));
  }
  // A form that was never made and one that is inactive both read as not shown, so a false result
  // alone does not tell them apart.
  bool Shown(const char* form) {
    UIFormBase* f = ui->GetUIForm<UIFormBase>(form);
    return f && f->object().activeSelf();
  }
};

TEST_F(EasterEggTest, TheShippedFlashbackShowsItsPanelsInTurnThenCompletesAndCloses) {
  ASSERT_TRUE(ui->OpenUIForm("FlashBackingEasterEggsMenu"));
  auto* form = ui->GetUIForm<FlashBackingEasterEggsUIForm>("FlashBackingEasterEggsMenu");
  ASSERT_NE(form, nullptr);
  // With three or more entries there is at least one panel that has both a predecessor and a
  // successor.
  ASSERT_GE(form->flashBackingInfos.size(), 3u);
  std::vector<engine::Object*> panels;
  for (auto& info : form->flashBackingInfos) {
    ASSERT_NE(info.panel.get(), nullptr);
    panels.push_back(&info.panel->object());
    EXPECT_FALSE(panels.back()->activeSelf());  // hidden until its turn
  }
  std::vector<size_t> seen;  // the panel shown, each time that changes
  int frames = 0;
  // The bound is 3600 frames, one minute at 60 frames a second, so a flashback that never
  // completes fails the count check below instead of hanging the test.
  for (; frames < 60 * 60 && completions == 0; ++frames) {
    world.Step();
    // A panel that stays up for many frames adds one entry, because its index is compared with the
    // last one recorded. A second panel up in the same frame fails the inner check.
    for (size_t i = 0; i < panels.size(); ++i)
      if (panels[i]->activeSelf() && (seen.empty() || seen.back() != i)) {
        seen.push_back(i);
        for (size_t j = 0; j < panels.size(); ++j)
          if (j != i) {
            EXPECT_FALSE(panels[j]->activeSelf()) << "panel " << j << " beside " << i;
          }
      }
  }
  ASSERT_EQ(completions, 1);
  // The expected sequence is 0, 1, 2 and so on, so a skipped, repeated or swapped panel makes the
  // comparison fail.
  std::vector<size_t> order(panels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  EXPECT_EQ(seen, order);
  float total = 0;
  for (auto& info : form->flashBackingInfos) total += info.delayTime;
  // Every wait can overrun by up to a frame, so the tolerance grows with the number of panels:
  // three panels allow 3 + 2 = 5 frames either way.
  EXPECT_NEAR(frames, total * 60, double(panels.size()) + 2);  // each wait ends on a frame boundary
  EXPECT_FALSE(Shown("FlashBackingEasterEggsMenu"));
  world.StepFrames(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(EasterEggTest, TheMusicHoldsWhileTheFlashbackShows) {
  // The fixture has no audio component; it is added here, before the form opens, so that there is
  // music to pause.
  AudioComponent* audio = world.CreateObject("Audio")->AddComponent<AudioComponent>();
  engine::AudioClipAsset* clip = engine::Assets::Get().Load<engine::AudioClipAsset>("audio/music/MainMenu");
  ASSERT_NE(clip, nullptr);
  audio->PlayMusic(clip, 1.0f, true);
  engine::AudioSource* music = audio->MusicPlayer(clip);
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(ui->OpenUIForm("FlashBackingEasterEggsMenu"));
  // No frame has run since the form opened, so the pause has to happen within the opening itself.
  EXPECT_TRUE(music->isPaused());
  for (int i = 0; i < 60 * 60 && completions == 0; ++i) {
    world.Step();
    // The count is read again after the step, because the frame that completes the flashback is
    // also the one that lets the music go on.
    if (completions == 0) {
      ASSERT_TRUE(music->isPaused()) << "frame " << i;
    }
  }
  ASSERT_EQ(completions, 1);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(EasterEggTest, AFlashbackWithoutPanelsCompletesOneFrameAfterItOpens) {
  ASSERT_TRUE(ui->OpenUIForm("FlashBackingEasterEggsMenu"));
  auto* form = ui->GetUIForm<FlashBackingEasterEggsUIForm>("FlashBackingEasterEggsMenu");
  ASSERT_NE(form, nullptr);
  // The list can only be emptied once the form exists. Closing ends the run that began with the
  // shipped panels, and the second opening must use this same instance for the emptied list to
  // matter.
  ui->CloseUIForm("FlashBackingEasterEggsMenu");
  form->flashBackingInfos.clear();
  ASSERT_TRUE(ui->OpenUIForm("FlashBackingEasterEggsMenu"));
  world.Step();
  EXPECT_EQ(completions, 0);  // the end of the frame it opened in, then the next frame's end
  world.Step();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Shown("FlashBackingEasterEggsMenu"));
  world.StepFrames(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(EasterEggTest, FlashbackPanelsShowOneAfterAnotherForTheirRealTimeAndTheLastStaysUp) {
  ASSERT_TRUE(ui->OpenUIForm("FlashBackingEasterEggsMenu"));
  world.Step();
  auto* form = ui->GetUIForm<FlashBackingEasterEggsUIForm>("FlashBackingEasterEggsMenu");
  ASSERT_NE(form, nullptr);
  engine::RectTransform* panels[2];
  for (int i = 0; i < 2; ++i) {
    engine::Object* p = world.CreateObject("Panel" + std::to_string(i), &form->object());
    panels[i] = p->AddComponent<engine::RectTransform>();
    // The panels start inactive, so the first time one is seen active it was the flashback that
    // showed it.
    p->SetActive(false);
  }
  form->flashBackingInfos = {{engine::Ref<engine::RectTransform>(panels[0]), 0.5f},
                             {engine::Ref<engine::RectTransform>(), 0.25f},  // no panel: only its time
                             {engine::Ref<engine::RectTransform>(panels[1]), 0.25f}};
  // The form is opened again with the new list, so the count starts from zero for this run.
  completions = 0;
  world.time.timeScale = 0;  // real time: the flashback runs while the game stands still
  ASSERT_TRUE(ui->OpenUIForm("FlashBackingEasterEggsMenu"));
  // The frame in which each step was first seen.
  int first = -1, hidden = -1, second = -1, done = -1;
  // Minus one means not seen yet, which makes each condition below record only its first frame.
  // The waits add up to 0.5 + 0.25 + 0.25 = 1 s, or 60 frames, so 120 leaves ample room.
  for (int frame = 1; frame <= 120 && done < 0; ++frame) {
    world.Step();
    if (first < 0 && panels[0]->object().activeSelf()) first = frame;
    // The panel is also inactive before its turn, so it counts as hidden only after it has been
    // seen.
    if (first > 0 && hidden < 0 && !panels[0]->object().activeSelf()) {
      hidden = frame;
      EXPECT_FALSE(panels[1]->object().activeSelf());
    }
    if (second < 0 && panels[1]->object().activeSelf()) second = frame;
    if (completions > 0) {
      done = frame;
      EXPECT_TRUE(panels[1]->object().activeSelf());  // the last panel is not hidden first
    }
  }
  // Frames of 1/60 s: each wait ends in the first frame whose real time reaches it.
  EXPECT_EQ(first, 1);
  // Counted exactly, the four marks fall at frames 1, 31, 46 and 62; one frame either way is
  // allowed for rounding in the summed time.
  EXPECT_NEAR(hidden - first, 30, 1);  // 0.5 s, then the panel-less entry hides the one before it
  EXPECT_NEAR(second - hidden, 15, 1);
  EXPECT_NEAR(done - second, 16, 1);  // 0.25 s and one frame end
  EXPECT_FALSE(Shown("FlashBackingEasterEggsMenu"));
}

TEST_F(EasterEggTest, TheDeveloperPageGoesBackToTheAboutScreenByItsButtonOrEscape) {
  // Both ways run in one world, so the second pass also shows that the page can be opened again
  // after it was left.
  for (const char* way : {"button", "escape"}) {
    SCOPED_TRACE(way);
    ASSERT_TRUE(ui->OpenUIForm("DeveloperMenu"));
    world.Step();
    auto* page = ui->GetUIForm<DeveloperUIForm>("DeveloperMenu");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->backButton.get(), nullptr);
    if (std::string(way) == "button") {
      page->backButton->Press();
    } else {
      engine::Input::Get().PressKey("escape");
      // The key is held for one whole frame so that the page can see it, then released so that it
      // does not stay down in the shared input.
      world.Step();
      engine::Input::Get().ReleaseKey("escape");
    }
    world.Step();
    EXPECT_FALSE(Shown("DeveloperMenu"));
    EXPECT_TRUE(Shown("AboutMenu"));
    // Left open, the about screen would satisfy the check of the second pass without the escape
    // key having done anything.
    ui->CloseUIForm("AboutMenu");
  }
}

TEST_F(EasterEggTest, TheDeveloperPagesLinkOpensAWebPageAndItsButtonOpensTheTerminal) {
  std::vector<std::string> opened;
  // The hook replaces the real opening of a browser and writes to a local vector by reference, so
  // it is taken out again once the press has been checked.
  engine::Platform::Get().openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  ASSERT_TRUE(ui->OpenUIForm("DeveloperMenu"));
  world.Step();
  engine::Object* link = world.FindObject("DeveloperHomeLink");
  ASSERT_NE(link, nullptr);
  link->GetComponent<engine::Button>()->Press();
  ASSERT_EQ(opened.size(), 1u);
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
  engine::Platform::Get().openUrl = nullptr;
  // Anything but a web address is refused, and nothing is started for it.
  EXPECT_FALSE(engine::OpenUrlWithDesktop("file:///etc/passwd"));
  // This text does contain a web address, but not at its start, so finding one somewhere inside is
  // not enough.
  EXPECT_FALSE(engine::OpenUrlWithDesktop("-x https://a"));

  auto* terminal =
      ui->GetUIForm<DeveloperUIForm>("DeveloperMenu")->object().GetComponentInChildren<ComputerUIForm>();
  ASSERT_NE(terminal, nullptr);
  ASSERT_NE(terminal->panel.get(), nullptr);
  EXPECT_FALSE(terminal->panel->object().activeSelf());
  world.FindObject("DeveloperTerminalButton")->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(terminal->panel->object().activeSelf());
  // The terminal is already booting when the press returns; no frame is stepped in between.
  EXPECT_TRUE(terminal->booting());
}

}  // namespace
