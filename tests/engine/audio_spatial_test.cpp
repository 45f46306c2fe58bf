// Sounds heard from a point of the scene: rolloff with distance and pan by direction from the listener,
// read back from what the silent device was given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/null_device.h"
#include "engine/audio/spatial.h"
#include "engine/audio/system.h"
#include "engine/audio/tone.h"
#include "engine/core/log.h"
#include "engine/register.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test gets a tone on disk, the clip loaded from it and a pointer to the device that records
// starts. Heard needs both clip_ and device_, so it works only after SetUp has passed.
class SpatialAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    dir_ = fs::temp_directory_path() / ("audio_spatial_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const std::string path = (dir_ / "Knock.wav").string();
    Tone t;
    t.seconds = 0.1;
    ASSERT_TRUE(WriteToneWav(path, t));
    clip_.clip = AudioClip::Load(path);
    ASSERT_TRUE(clip_.clip);
    // The cast gives null for any other kind of device, so the next check stops the test before a
    // bad pointer is used. The fixture only borrows the device and never deletes it.
    device_ = dynamic_cast<NullAudioDevice*>(&AudioSystem::Install(nullptr).device());
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The one start the last call made.
  PlayedSound Heard(const glm::vec3& at, float volume = 1.0f, const Rolloff& rolloff = {}) {
    // Emptying the record first means that one entry afterwards is one start from this call.
    device_->ClearPlayed();
    PlayClipAtPoint(&clip_, at, volume, rolloff);
    EXPECT_EQ(device_->played().size(), 1u);
    // A failed EXPECT does not leave the function, and back() on an empty list is undefined, so a
    // missing start gives a default sound.
    return device_->played().empty() ? PlayedSound{} : device_->played().back();
  }

  // Tests keep the returned reference while they create more objects, so a transform must stay at
  // its address as the world grows.
  Transform& Place(const std::string& name, glm::vec3 position, float yaw = 0) {
    Object* o = w.CreateObject(name);
    o->transform().localPosition = position;
    o->transform().SetLocalEulerAngles({0, yaw, 0});
    return o->transform();
  }

  World w;
  fs::path dir_;
  AudioClipAsset clip_;
  NullAudioDevice* device_ = nullptr;
};

TEST_F(SpatialAudioTest, DistanceQuietensAndDirectionPans) {
  struct Case {
    const char* what;
    glm::vec3 listener;
    float yaw;  // degrees about up; 0 looks along +z with +x on the right
    glm::vec3 sound;
    float gain, pan;
  };
  // One over the square root of two. A sound at (1, 0, 1) is 1.414 away, which gives this gain,
  // and the rightward part of its unit direction is the same number.
  const float d = 0.70710678f;
  // Gain is the near distance over the distance, with the distance held between near and far. The
  // expected values put the defaults at 1 and 50: 4 away gives 1/4, 400 away counts as 50 and
  // gives 1/50, and 0.5 away counts as 1.
  const Case cases[] = {
      {"inside the near distance", {0, 0, 0}, 0, {0, 0, 0.5f}, 1, 0},
      {"at the listener", {0, 0, 0}, 0, {0, 0, 0}, 1, 0},
      {"twice the near distance ahead", {0, 0, 0}, 0, {0, 0, 2}, 0.5f, 0},
      {"far: held at the far distance", {0, 0, 0}, 0, {0, 0, 400}, 1.0f / 50, 0},
      {"right", {0, 0, 0}, 0, {4, 0, 0}, 0.25f, 1},
      {"left", {0, 0, 0}, 0, {-4, 0, 0}, 0.25f, -1},
      {"ahead and to the right", {0, 0, 0}, 0, {1, 0, 1}, d, d},
      {"behind: as loud as ahead, centred", {0, 0, 0}, 0, {0, 0, -2}, 0.5f, 0},
      {"behind and to the left still left", {0, 0, 0}, 0, {-1, 0, -1}, d, -d},
      {"overhead", {0, 0, 0}, 0, {0, 2, 0}, 0.5f, 0},
      {"the listener turned right: +z is on its left", {0, 0, 0}, 90, {0, 0, 4}, 0.25f, -1},
      {"the listener turned round: +x is on its left", {0, 0, 0}, 180, {3, 0, 0}, 1.0f / 3, -1},
      {"the listener elsewhere", {10, 1, -5}, 0, {10, 1, -3}, 0.5f, 0},
  };
  Transform& ears = Place("Ears", {0, 0, 0});
  ears.object().AddComponent<AudioListener>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Nothing updates the world between cases, so the listener's place and heading have to be read
    // at the moment of the call.
    ears.localPosition = c.listener;
    ears.SetLocalEulerAngles({0, c.yaw, 0});
    const PlayedSound s = Heard(c.sound);
    EXPECT_EQ(s.clip, "Knock");
    EXPECT_TRUE(s.oneShot);
    EXPECT_NEAR(s.gain, c.gain, 1e-5f);
    EXPECT_NEAR(s.pan, c.pan, 1e-5f);
  }
}

TEST_F(SpatialAudioTest, RolloffDistancesAndVolumesMultiply) {
  Place("Ears", {0, 0, 0}).object().AddComponent<AudioListener>();
  // With near 2 and far 10, a distance of 3 gives 2/3, and 30 is held at 10 to give 2/10.
  EXPECT_NEAR(Heard({0, 0, 3}, 1, {2, 10}).gain, 2.0f / 3, 1e-5f);
  EXPECT_NEAR(Heard({0, 0, 30}, 1, {2, 10}).gain, 0.2f, 1e-5f);
  EXPECT_NEAR(Heard({0, 0, 4}, 0.5f).gain, 0.125f, 1e-5f);
  SetListenerVolume(0.5f);
  // A distance of 4 gives 1/4, times the sound's 0.5 and the listener's 0.5.
  EXPECT_NEAR(Heard({0, 0, 4}, 0.5f).gain, 0.0625f, 1e-5f);
  SetListenerVolume(1);
  // A sound loud past full is full.
  EXPECT_NEAR(Heard({0, 0, 0}, 3).gain, 1, 1e-6f);
  // A bad position is silent rather than a NaN sent to the output.
  const PlayedSound bad = Heard({std::nanf(""), 0, 0});
  // Heard still expects one start, so the sound is played at zero gain, not dropped. A NaN would
  // fail both checks, as it equals nothing.
  EXPECT_EQ(bad.gain, 0);
  EXPECT_EQ(bad.pan, 0);
}

TEST_F(SpatialAudioTest, TheListenerIsTheFirstEnabledOneElseTheMainCamera) {
  // No listener and no camera: heard as if at the listener.
  PlayedSound s = Heard({5, 0, 0});
  // A listener at the origin facing +z would give 0.2 and a pan of 1 here.
  EXPECT_EQ(s.gain, 1);
  EXPECT_EQ(s.pan, 0);

  Transform& cam = Place("Cam", {0, 0, 0}, 90);  // looks along +x
  cam.object().AddComponent<Camera>();
  cam.object().tag = Camera::kMainTag;
  EXPECT_EQ(AudioListener::Current(), &cam);
  s = Heard({0, 0, 2});
  // Pan tells whose ears are used: +z is to the left of this camera, but straight ahead of the
  // unturned listener added below.
  EXPECT_NEAR(s.pan, -1, 1e-5f);

  Transform& ears = Place("Ears", {0, 0, 0});
  auto* listener = ears.object().AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::Current(), &ears);
  EXPECT_NEAR(Heard({0, 0, 2}).pan, 0, 1e-5f);

  listener->SetEnabled(false);
  EXPECT_EQ(AudioListener::Current(), &cam);
  // Enabled again first, so that the inactive object alone has to rule the listener out.
  listener->SetEnabled(true);
  ears.object().SetActive(false);
  EXPECT_EQ(AudioListener::Current(), &cam);
}

TEST_F(SpatialAudioTest, NoClipPlaysNothingAndWarns) {
  LogCapture log;
  PlayClipAtPoint(nullptr, {0, 0, 0});
  EXPECT_TRUE(device_->played().empty());
  EXPECT_TRUE(log.Contains("no clip"));
}

TEST_F(SpatialAudioTest, PlainOneShotsAreCentredAndPansAreClamped) {
  auto voice = device_->CreateVoice();
  voice->PlayOneShot(clip_.clip, 0.5f);
  voice->PlayOneShot(clip_.clip, 1, 7);
  voice->PlayOneShot(clip_.clip, 1, -7);
  voice->PlayOneShot(clip_.clip, 1, std::nanf(""));
  ASSERT_EQ(device_->played().size(), 4u);
  EXPECT_EQ(device_->played()[0].pan, 0);
  EXPECT_EQ(device_->played()[0].gain, 0.5f);
  // Pans are held to -1 to 1, so 7 becomes 1 and -7 becomes -1. NaN passes through an ordinary
  // clamp, since its comparisons are false, so it needs its own way to the centre.
  EXPECT_EQ(device_->played()[1].pan, 1);
  EXPECT_EQ(device_->played()[2].pan, -1);
  EXPECT_EQ(device_->played()[3].pan, 0);
  EXPECT_EQ(voice->sounds()[1].pan, 1);
}

}  // namespace
}  // namespace engine
