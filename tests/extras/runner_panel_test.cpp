// The story panel's runner: the background scrolls against the input within its bounds while the player
// stays put, the player faces its way, jumps only from the ground, a reset puts it back; a phone leaves
// the keyboard alone. Also the shipped panel's wiring.
#include <gtest/gtest.h>

#include <string>

#include "common/test_paths.h"
#include "engine/animation/animator.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "extras/Register.h"
#include "extras/sidescroll/AsianGameInteractiveUI.h"
#include "state/message/MessageSystem.h"

namespace {

struct Runner {
  engine::World world;
  AsianGameInteractiveUI* ui = nullptr;
  engine::Rigidbody2D* player = nullptr;
  engine::RectTransform* background = nullptr;
  engine::Animator* anim = nullptr;

  // The platform is a process-wide setting that is not put back afterwards, so each test that
  // builds a Runner names the one it needs.
  explicit Runner(int platform) {
    RegisterGameTypes();
    engine::Platform::Get().id = platform;
    engine::Object* root = world.CreateObject("Runner");
    root->AddComponent<engine::RectTransform>();
    // The root stays off while it is put together and is switched on at the end, so the panel's
    // component comes alive with its references already set.
    root->SetActive(false);
    engine::Object* bg = world.CreateObject("Background", root);
    background = bg->AddComponent<engine::RectTransform>();
    background->SetAnchoredPosition({0, 0});
    engine::Object* p = world.CreateObject("Player", root);
    p->AddComponent<engine::RectTransform>()->SetAnchoredPosition({-100, -50});
    p->AddComponent<engine::BoxCollider2D>()->size = {20, 40};
    player = p->AddComponent<engine::Rigidbody2D>();
    // The scene has no floor, so with gravity the player would fall. The jump test turns it on for
    // itself.
    player->gravityScale = 0;
    anim = p->AddComponent<engine::Animator>();
    engine::Object* l = world.CreateObject("Left", root);
    l->AddComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});
    engine::Object* r = world.CreateObject("Right", root);
    // The bounds are 0 and 300. The background moves against the input, so its own x runs from 0
    // to -300.
    r->AddComponent<engine::RectTransform>()->SetAnchoredPosition({300, 0});
    ui = root->AddComponent<AsianGameInteractiveUI>();
    ui->player = engine::Ref<engine::Rigidbody2D>(player);
    ui->backGround = engine::Ref<engine::RectTransform>(background);
    ui->left = engine::Ref<engine::RectTransform>(l->GetComponent<engine::RectTransform>());
    ui->right = engine::Ref<engine::RectTransform>(r->GetComponent<engine::RectTransform>());
    root->SetActive(true);
  }
};

TEST(RunnerPanel, TheBackgroundScrollsWithinItsBoundsAndTheAnimatorShowsTheRun) {
  // On Android the keyboard does not overwrite the direction, so the value given to SetDirX holds
  // over the following frames.
  Runner r(engine::platform_id::kAndroid);
  r.world.Step();
  r.ui->SetDirX(1.0f);
  // 3 x 100 units a second: 60 frames scroll one bound to the other's 300.
  r.world.StepFrames(30);
  // A frame scrolls 5 units, so 30 make 150, and a tolerance of 1 catches even a single frame too
  // many or too few.
  EXPECT_NEAR(r.background->anchoredPosition().x, -150.0f, 1.0f);
  EXPECT_EQ(r.player->transform().localScale, glm::vec3(1, 1, 1));
  r.world.StepFrames(60);
  EXPECT_NEAR(r.background->anchoredPosition().x, -300.0f, 1e-3f) << "held at the right bound";
  EXPECT_EQ(r.anim->GetFloat("movement"), 1.0f) << "still running against the bound";
  r.ui->SetDirX(-0.5f);
  r.world.Step();
  // The sign of the input picks the facing and its size is left out: -0.5 gives a scale of -1,
  // while the animator gets the plain amount, 0.5.
  EXPECT_EQ(r.player->transform().localScale, glm::vec3(-1, 1, 1)) << "faces left";
  EXPECT_EQ(r.anim->GetFloat("movement"), 0.5f);
  EXPECT_NEAR(r.player->GetComponent<engine::RectTransform>()->anchoredPosition().x, -100.0f, 1e-3f)
      << "the player stays in place";
}

TEST(RunnerPanel, StartPushesItsMessageAndResetsToTheLeftBound) {
  Runner r(engine::platform_id::kAndroid);
  // The queue is shared by the whole process and may hold messages from earlier tests, so the
  // growth is checked and not the size.
  const size_t before = MessageSystem::MsgQueue().size();
  r.world.Step();
  ASSERT_EQ(MessageSystem::MsgQueue().size(), before + 1);
  EXPECT_EQ(std::get<std::string>(MessageSystem::MsgQueue().back()), "第一次进游戏\n高兴死了");
  // Nothing here can be stood on, so the flag is set at the start and does not come from a
  // contact.
  EXPECT_TRUE(r.ui->IsGrounded);
  r.ui->SetDirX(1.0f);
  r.world.StepFrames(20);
  r.ui->ResetGame();
  // The 20 frames had run about 100 units, so zero shows a real return to the left bound.
  EXPECT_EQ(r.ui->playerPosition.x, 0.0f);
}

TEST(RunnerPanel, AJumpNeedsTheGroundAndTheGroundNeedsAContact) {
  Runner r(engine::platform_id::kAndroid);
  r.player->gravityScale = 2;
  r.world.Step();
  ASSERT_TRUE(r.ui->IsGrounded);
  r.ui->SetJump(true);
  r.world.Step();
  // An impulse of jumpSpeed x gravity scale on a body of mass 1.
  EXPECT_NEAR(r.player->velocity().y, 10.0f * 2.0f, 0.5f);
  EXPECT_FALSE(r.ui->IsGrounded);
  // A jump that is carried out uses up its request. One made in the air is kept, as the second
  // half shows.
  EXPECT_FALSE(r.ui->Jump);
  const float rising = r.player->velocity().y;
  r.ui->SetJump(true);
  r.world.Step();
  EXPECT_LT(r.player->velocity().y, rising) << "no second push in the air";
  EXPECT_TRUE(r.ui->Jump) << "the request waits for the ground";
  // Takes the place of a landing. SetJump is not called again, so the push that follows comes from
  // the request still waiting, and it adds to the upward speed left over.
  r.ui->SetIsGrounded(true);
  r.world.Step();
  EXPECT_FALSE(r.ui->Jump);
  EXPECT_GT(r.player->velocity().y, rising);
}

TEST(RunnerPanel, OnAPhoneTheKeyboardIsLeftAlone) {
  struct Case {
    int platform;
    float dirAfter;
  };
  const Case cases[] = {{engine::platform_id::kAndroid, 0.75f}, {engine::platform_id::kLinux, 0.0f}};
  for (const Case& c : cases) {
    Runner r(c.platform);
    // Start runs in this step, before the direction is given, so a zero afterwards can come from
    // the keyboard and not from the reset at the start.
    r.world.Step();
    r.ui->SetDirX(0.75f);
    r.world.Step();
    // On a desktop the keyboard's axis (no key down: 0) replaces it every frame.
    EXPECT_EQ(r.ui->dirX, c.dirAfter) << c.platform;
  }
}

TEST(RunnerPanel, TheShippedPanelIsWired) {
  engine::World world;
  RegisterGameTypes();
  // The source must be set before Load, which looks the panel up by its path within the content
  // folder.
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  auto* t = engine::Assets::Get().Load<engine::Template>("extras/sidescroll/RunnerPanel");
  ASSERT_NE(t, nullptr);
  // Instantiate is given no world, so the one created above has to exist by now.
  engine::Object* panel = engine::Instantiate(*t);
  ASSERT_NE(panel, nullptr);
  auto* ui = panel->GetComponent<AsianGameInteractiveUI>();
  ASSERT_NE(ui, nullptr);
  EXPECT_NE(ui->player.get(), nullptr);
  EXPECT_NE(ui->backGround.get(), nullptr);
  EXPECT_NE(ui->left.get(), nullptr);
  EXPECT_NE(ui->right.get(), nullptr);
  // Scrolling is held between these two, so the shipped layout must keep left below right or there
  // would be no room to run.
  EXPECT_LT(ui->left->anchoredPosition().x, ui->right->anchoredPosition().x);
  EXPECT_NE(ui->backGroundMusic.get(), nullptr);
}

}  // namespace
