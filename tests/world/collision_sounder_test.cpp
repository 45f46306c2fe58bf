// Impact sounds: silent while the scene settles after loading, then a random clip of the set at
// min(scale, 1) for every contact start that carries an impulse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/audio/null_device.h"
#include "engine/audio/system.h"
#include "engine/core/report.h"
#include "engine/data/content.h"
#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/Register.h"
#include "world/sound/CollisionSounder.h"
#include "world/sound/Register.h"

namespace {

class CollisionSounderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterWorldSoundTypes();
    world.fixedFrameDelta = 0.02;
    world.CreateScene("Level");
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
    device = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioSystem::Install(nullptr).device());
    world.CreateObject("Audio")->AddComponent<AudioComponent>();
    engine::SetReportSink([this](std::string_view kind, std::string_view detail) {
      if (kind == "sound") reports.push_back(std::string(detail));
    });
    engine::Object* floor = world.CreateObject("Floor");
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->AddComponent<engine::BoxCollider>()->size = {10, 1, 10};
    // A crate resting on the floor as the scene starts: its first contact is the settling.
    crate = world.CreateObject("Crate");
    crate->transform().localPosition = {0, 0.25f, 0};
    crate->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    crate->AddComponent<engine::Rigidbody>();
    sounder = crate->AddComponent<CollisionSounder>();
    for (const char* clip : {"Knock1", "Knock2", "Knock3"})
      sounder->_audioClips.emplace_back(
          engine::Assets::Get().Load<engine::AudioClipAsset>(std::string("audio/sound/impact/") + clip));
  }
  void TearDown() override { engine::SetReportSink(nullptr); }

  // Lifts the crate and lets it fall back onto the floor.
  void Drop(float height = 1) {
    crate->GetComponent<engine::Rigidbody>()->MovePosition({0, 0.25f + height, 0});
    crate->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
    world.StepFrames(60);
  }

  engine::World world;
  engine::NullAudioDevice* device = nullptr;
  engine::Object* crate = nullptr;
  CollisionSounder* sounder = nullptr;
  std::vector<std::string> reports;
};

TEST_F(CollisionSounderTest, SilentWhileTheSceneSettlesThenAtFullVolume) {
  // Armed after the end of the first frame, the next physics step and one more step of game time;
  // until then a contact with an impulse is silent.
  engine::Collision hit;
  hit.collider = world.FindFirst<engine::BoxCollider>();
  hit.impulse = {0, 5, 0};
  std::vector<int> armedAfter;
  for (int frame = 1; frame <= 4; ++frame) {
    world.Step();
    if (!sounder->inited) sounder->OnCollisionEnter(hit);
    armedAfter.push_back(sounder->inited);
  }
  EXPECT_EQ(armedAfter, (std::vector<int>{0, 0, 1, 1}));
  world.StepFrames(30);
  EXPECT_TRUE(device->played().empty()) << "the resting contact of the start made a sound";
  EXPECT_TRUE(reports.empty());

  Drop();
  ASSERT_GE(device->played().size(), 1u);
  const engine::PlayedSound& knock = device->played().front();
  EXPECT_EQ(knock.clip.rfind("Knock", 0), 0u) << knock.clip;
  EXPECT_EQ(knock.gain, 1);  // min(3, 1)
  EXPECT_EQ(reports.front(), "impact Crate");
}

TEST_F(CollisionSounderTest, TheScaleSetsTheVolumeAndOneBelowAFrameIsSilent) {
  world.StepFrames(10);
  sounder->impulseScale = 0.4f;
  Drop();
  ASSERT_GE(device->played().size(), 1u);
  EXPECT_NEAR(device->played().front().gain, 0.4f, 1e-6f);

  // A scale not above the frame time plays nothing, whatever the impulse.
  device->ClearPlayed();
  sounder->impulseScale = 0.01f;
  Drop();
  EXPECT_TRUE(device->played().empty());
}

TEST_F(CollisionSounderTest, AContactWithoutImpulseOrWithoutClipsIsSilent) {
  world.StepFrames(10);
  engine::Collision touch;
  touch.collider = world.FindFirst<engine::BoxCollider>();
  sounder->OnCollisionEnter(touch);  // no impulse: s is 0
  EXPECT_TRUE(device->played().empty());
  touch.impulse = {0, 2, 0};
  sounder->OnCollisionEnter(touch);
  EXPECT_EQ(device->played().size(), 1u);
  sounder->_audioClips.clear();
  sounder->OnCollisionEnter(touch);
  EXPECT_EQ(device->played().size(), 1u);
}

}  // namespace
