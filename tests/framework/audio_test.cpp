// Sound and music: clip assets, audio sources, the audio component's players and fades.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/test_paths.h"
#include "engine/audio/system.h"
#include "engine/audio/tone.h"
#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "framework/Register.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClipAsset;
using engine::AudioSource;

// Gives each test a content folder of freshly written tones, one damaged WAV file and an audio
// component in a new world. Tests start playback through the component and then move time on with
// world steps of 1/60 s, so fades and clip lengths are counted in frames and nobody has to wait.
// Clip() and Player() find assets and players by path. Fades approach their target ever more
// slowly and snap to it once within 0.1, which takes about 138 frames from 0 to 1; waits of 200
// frames or more therefore mean a finished fade.
struct AudioTest : ::testing::Test {
  engine::World world;
  fs::path dir;
  AudioComponent* audio = nullptr;

  void SetUp() override {
    RegisterFrameworkTypes();
    // The process id and the test name keep tests that run side by side out of each other's
    // folder.
    dir = fs::temp_directory_path() / ("audio_component_test_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run that broke off may have left under the same name.
    fs::remove_all(dir);
    Tone("music/A.wav", 10);
    Tone("music/B.ogg", 10);
    Tone("other/A.wav", 10);  // same name as music/A
    Tone("sound/Beep.wav", 0.2);
    fs::create_directories(dir / "bad");
    // A WAV header with no format or data chunk behind it.
    const std::string broken("RIFF\x1c\0\0\0WAVEjunk\x08\0\0\0no sound", 28);
    // The text above is built with its length of 28 because it contains zero bytes; without the
    // length it would end after five. The stream is a temporary, so the file is flushed and closed
    // at the end of this statement.
    std::ofstream(dir / "bad/Broken.wav", std::ios::binary) << broken;
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(dir));
    audio = world.CreateObject("Audio")->AddComponent<AudioComponent>();
  }
  void TearDown() override { fs::remove_all(dir); }

  // The file ending picks the writer: .ogg gives Ogg Vorbis, anything else WAV. Folders are
  // created on the way. The function returns void because ASSERT_TRUE requires it.
  void Tone(const std::string& file, double seconds) {
    fs::create_directories((dir / file).parent_path());
    engine::Tone t;
    t.seconds = seconds;
    ASSERT_TRUE(file.ends_with(".ogg") ? engine::WriteToneOgg((dir / file).string(), t)
                                       : engine::WriteToneWav((dir / file).string(), t));
  }
  AudioClipAsset* Clip(const std::string& path) { return engine::Assets::Get().Load<AudioClipAsset>(path); }
  // Finds the player through the clip. Players are shared by clip name, so music/A and other/A
  // lead to the same one.
  AudioSource* Player(const std::string& path) { return audio->MusicPlayer(Clip(path)); }
};

// --- the engine layer ---

TEST_F(AudioTest, ClipsLoadFromContentOncePerPath) {
  AudioClipAsset* a = Clip("music/A");
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->clip);
  EXPECT_EQ(a->name, "A");
  EXPECT_DOUBLE_EQ(a->length(), 10.0);
  // A second load of the same path answers the same object. The path is what counts: other/A has
  // the same name but is a separate asset.
  EXPECT_EQ(Clip("music/A"), a);
  EXPECT_NE(Clip("other/A"), a);
  AudioClipAsset* ogg = Clip("music/B");
  ASSERT_TRUE(ogg && ogg->clip);
  EXPECT_EQ(ogg->clip->kind(), engine::AudioClip::Kind::OggVorbis);
}

TEST_F(AudioTest, AClipThatDoesNotDecodeLoadsSilentWithOneLogLine) {
  engine::LogCapture logs;
  AudioClipAsset* broken = Clip("bad/Broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(broken->clip);
  // The failed decode still yields an asset object, only without sound data, and is logged once.
  EXPECT_EQ(logs.lines().size(), 1u);
  EXPECT_TRUE(logs.Contains("Broken.wav"));
  audio->PlayMusic(broken, 1, true);
  audio->PlaySound(broken, 1);
  // A player is made even for a clip without sound, but it never counts as playing.
  EXPECT_EQ(audio->MusicCount(), 1);
  EXPECT_FALSE(Player("bad/Broken")->isPlaying());
  // A scene that refers to it still loads.
  engine::Json scene = engine::Json::parse(R"({"objects": [{"name": "Speaker",
      "components": [{"type": "AudioSource", "clip": "bad/Broken", "loop": true}]}]})");
  engine::LoadSceneJson(world, "Room", scene, "Room.json");
  AudioSource* speaker = world.FindObject("Speaker")->GetComponent<AudioSource>();
  // The scene's reference resolves to the very object loaded above, so the broken file does not
  // stop the scene from loading.
  EXPECT_EQ(speaker->clip(), broken);
  speaker->Play();
  world.Step();
  EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(AudioTest, SourcesKeepRealTimeAndReadTheirFieldsFromContent) {
  engine::Json scene = engine::Json::parse(R"({"objects": [{"name": "Speaker",
      "components": [{"type": "AudioSource", "clip": "sound/Beep", "volume": 0.5, "loop": false}]}]})");
  engine::LoadSceneJson(world, "Room", scene, "Room.json");
  AudioSource* s = world.FindObject("Speaker")->GetComponent<AudioSource>();
  EXPECT_EQ(s->clipName(), "Beep");
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  s->Play();
  world.time.timeScale = 0;  // sound goes on while the game is paused
  // 11 frames are 0.183 s, just short of the 0.2 s clip; the twelfth frame reaches its end.
  world.StepFrames(11);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 11.0 / 60.0, 1e-6);
  world.StepFrames(1);  // 0.2 s
  EXPECT_FALSE(s->isPlaying());
  s->SetLoop(true);
  s->Play();
  // 13 frames are 0.217 s. With looping on, the position wraps at 0.2 s and stands at about 0.017
  // s.
  world.StepFrames(13);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 13.0 / 60.0 - 0.2, 1e-6);
  // One-shots are counted on their own, beside the clip the source is playing, and two of the same
  // clip may overlap.
  s->PlayOneShot(Clip("sound/Beep"), 0.5f);
  s->PlayOneShot(Clip("sound/Beep"), 0.5f);
  EXPECT_EQ(s->oneShotCount(), 2);
  s->object().SetActive(false);  // a switched-off source is silent
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 0);
}

// --- the audio component ---

TEST_F(AudioTest, PlayMusicMakesOneNamedPlayerAndFadesItInWithFrameTime) {
  audio->PlayMusic(Clip("music/A"), 1, true);
  ASSERT_EQ(audio->MusicCount(), 1);
  AudioSource* p = Player("music/A");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->object().name, "Music-A");
  EXPECT_EQ(p->object().parent(), &audio->object());
  EXPECT_TRUE(p->isPlaying());
  EXPECT_TRUE(p->loop());
  EXPECT_EQ(p->volume(), 0.0f);  // no frame time has passed yet
  world.Step();
  // A frame closes 1/60 of the gap to the target, so the first one lifts the volume from 0 to
  // 1/60.
  EXPECT_NEAR(p->volume(), 1.0f / 60.0f, 1e-6);
  // After 130 frames the remaining gap is (59/60)^130, about 0.11, which puts the volume near
  // 0.89. A fade with equal steps would have been finished after 60 frames.
  world.StepFrames(129);  // about 2.2 s: still inside the fade
  EXPECT_GT(p->volume(), 0.85f);
  EXPECT_LT(p->volume(), 0.9f);
  world.StepFrames(10);  // within 0.1 of the target: snapped to it
  EXPECT_EQ(p->volume(), 1.0f);
  EXPECT_EQ(audio->lastPlayedClip, Clip("music/A"));
}

TEST_F(AudioTest, AQuietTargetIsSetAtOnce) {
  // Each value lies within 0.1 of the volume before it, the distance at which a fade snaps, so no
  // frame has to pass. The limit of 0.1 itself is included.
  for (float v : {0.1f, 0.05f, 0.0f}) {
    SCOPED_TRACE(v);
    audio->PlayMusic(Clip("music/A"), v, false);
    EXPECT_EQ(Player("music/A")->volume(), v);
  }
}

TEST_F(AudioTest, AFadeStandsStillWhileTimeIsStopped) {
  audio->PlayMusic(Clip("music/A"), 1, true);
  AudioSource* p = Player("music/A");
  world.StepFrames(30);
  const float at30 = p->volume();
  world.time.timeScale = 0;
  world.StepFrames(100);
  EXPECT_EQ(p->volume(), at30);
  // The position counts all 130 frames, 30 running and 100 stopped, while the volume kept its
  // value from frame 30.
  EXPECT_NEAR(p->time(), 130.0 / 60.0, 1e-6);  // the music itself plays on
  world.time.timeScale = 1;
  world.StepFrames(140);
  EXPECT_EQ(p->volume(), 1.0f);
}

TEST_F(AudioTest, ClipsWithTheSameNameShareOnePlayer) {
  audio->PlayMusic(Clip("music/A"), 1, true);
  audio->PlayMusic(Clip("other/A"), 1, true);
  EXPECT_EQ(audio->MusicCount(), 1);
  AudioSource* p = Player("music/A");
  EXPECT_EQ(p, Player("other/A"));
  // The second request does not add a player; it puts the other clip into the shared one.
  EXPECT_EQ(p->clip(), Clip("other/A"));
  EXPECT_EQ(audio->lastPlayedClip, Clip("other/A"));
}

TEST_F(AudioTest, FadeMusicCrossFadesFromTheLastClip) {
  audio->FadeMusic(Clip("music/A"), 1);
  world.StepFrames(200);
  audio->FadeMusic(Clip("music/B"), 0.8f);
  // After 60 frames about 0.36 of the gap is left: the old clip is near 0.36 and the new one near
  // 0.51 on its way to 0.8.
  world.StepFrames(60);
  AudioSource* a = Player("music/A");
  AudioSource* b = Player("music/B");
  EXPECT_TRUE(a->isPlaying());  // still fading out
  EXPECT_LT(a->volume(), 0.5f);
  EXPECT_GT(b->volume(), 0.45f);
  world.StepFrames(200);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->volume(), 0.0f);
  EXPECT_TRUE(b->isPlaying());
  EXPECT_TRUE(b->loop());
  EXPECT_EQ(b->volume(), 0.8f);
  // A faded-out player is stopped but kept, so both are still counted.
  EXPECT_EQ(audio->MusicCount(), 2);
}

TEST_F(AudioTest, ANewFadeOnASourceReplacesTheOneUnderWay) {
  // Back to the first clip within the fade-out: its old stop must not cut it.
  audio->FadeMusic(Clip("music/A"), 1);
  world.StepFrames(30);
  audio->FadeMusic(Clip("music/B"), 1);
  world.StepFrames(30);
  // The first clip is still on its way down here. If that fade lived on beside the new one, it
  // would stop the source when it reached zero.
  audio->FadeMusic(Clip("music/A"), 1);
  world.StepFrames(400);
  EXPECT_TRUE(Player("music/A")->isPlaying());
  EXPECT_EQ(Player("music/A")->volume(), 1.0f);
  EXPECT_FALSE(Player("music/B")->isPlaying());

  // Only the replacing fade's callback runs.
  AudioSource* s = Player("music/B");
  std::vector<std::string> done;
  audio->Fade(s, 1, 1, [&] { done.push_back("up"); });
  // Starts before any frame has passed, so the first fade is replaced without having moved, and
  // its callback is dropped, not run early.
  audio->Fade(s, 0, 1, [&] { done.push_back("down"); });
  world.StepFrames(400);
  EXPECT_EQ(done, (std::vector<std::string>{"down"}));
  EXPECT_EQ(s->volume(), 0.0f);
}

TEST_F(AudioTest, FadeMusicOfTheLastClipWaitsWhileItSoundsAndRestartsItOnceStopped) {
  AudioClipAsset* a = Clip("music/A");
  audio->FadeMusic(a, 1);
  world.StepFrames(200);
  AudioSource* p = Player("music/A");
  const double t = p->time();
  // The last clip is still sounding, so the request is ignored as a whole, including the new
  // volume of 0.3.
  audio->FadeMusic(a, 0.3f);  // playing: nothing changes
  EXPECT_EQ(p->volume(), 1.0f);
  EXPECT_EQ(p->time(), t);
  audio->PauseAllMusic();
  audio->FadeMusic(a, 0.3f);  // paused: still its own
  EXPECT_TRUE(p->isPaused());
  audio->UnPauseAllMusic();
  EXPECT_TRUE(p->isPlaying());

  audio->StopAllMusic();
  EXPECT_FALSE(p->isPlaying());
  // The same clip and volume as before, but now the player is stopped, so the music starts again
  // from the beginning.
  audio->FadeMusic(a, 0.3f);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->time(), 0.0);

  // A scene change releases the players; the next scene's same music plays again.
  audio->StopAllMusic();
  audio->ReleaseAll();
  EXPECT_EQ(audio->MusicCount(), 0);
  // The last clip is remembered although its player is gone. The fade below must still start it,
  // so remembering the clip alone may not count as playing.
  EXPECT_EQ(audio->lastPlayedClip, a);
  audio->FadeMusic(a, 0.3f);
  EXPECT_EQ(audio->MusicCount(), 1);
  EXPECT_TRUE(Player("music/A")->isPlaying());
}

TEST_F(AudioTest, StopMusicFadesOutAndKeepsThePlayer) {
  // Stopping a clip without a player must not create one.
  audio->StopMusic(Clip("music/B"));  // never played
  EXPECT_EQ(audio->MusicCount(), 0);
  audio->PlayMusic(Clip("music/A"), 1, true);
  world.StepFrames(200);
  audio->StopMusic(Clip("music/A"));
  // A stop is a fade too: after 60 frames the volume is near 0.36 and the source still plays. Only
  // the end of the fade stops it.
  world.StepFrames(60);
  AudioSource* p = Player("music/A");
  EXPECT_TRUE(p->isPlaying());
  world.StepFrames(200);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->volume(), 0.0f);
  EXPECT_EQ(audio->MusicCount(), 1);
}

TEST_F(AudioTest, ReleaseAllDestroysEveryPlayer) {
  audio->PlayMusic(Clip("music/A"), 1, true);
  audio->PlayMusic(Clip("music/B"), 1, true);
  // Ref turns empty when its object is destroyed, so the test can ask after the players once they
  // are gone. Plain pointers would dangle.
  engine::Ref<AudioSource> a(Player("music/A")), b(Player("music/B"));
  // Unlike StopMusic, this takes effect at once, without a fade or a frame.
  audio->StopAllMusic();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  audio->ReleaseAll();
  EXPECT_EQ(audio->MusicCount(), 0);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  world.Step();
  EXPECT_EQ(audio->object().children().size(), 0u);
}

TEST_F(AudioTest, AFadeWhoseSourceIsDestroyedEndsWithoutItsCallback) {
  audio->PlayMusic(Clip("music/A"), 1, true);
  AudioSource* p = Player("music/A");
  world.StepFrames(200);
  bool called = false;
  audio->Fade(p, 0, 1, [&] { called = true; });
  world.StepFrames(10);
  world.Destroy(&p->object());
  // Long enough for the fade to have finished had its source lived, so the silent callback is not
  // just a matter of timing.
  world.StepFrames(300);
  EXPECT_FALSE(called);
}

TEST_F(AudioTest, SoundsOverlapOnTheComponentsOwnSourceAndFollowTheGlobalVolume) {
  audio->PlaySound(Clip("sound/Beep"), 0.5f);
  audio->PlaySound(Clip("sound/Beep"), 0.5f);
  ASSERT_TRUE(audio->source);
  EXPECT_EQ(audio->source->object().name, "Audio");
  EXPECT_EQ(audio->source->oneShotCount(), 2);
  // 13 frames are 0.217 s, past the end of the 0.2 s clip, so both one-shots have dropped out.
  world.StepFrames(13);
  EXPECT_EQ(audio->source->oneShotCount(), 0);
  audio->SetGlobalVolume(0.25f);
  EXPECT_FLOAT_EQ(audio->GlobalVolume(), 0.25f);
  // The global volume is the listener volume of the audio device, not the volume of a single
  // source.
  EXPECT_FLOAT_EQ(engine::AudioSystem::Get().device().listenerVolume(), 0.25f);
}

TEST_F(AudioTest, RequestsWithoutAClipDoNothing) {
  engine::LogCapture logs;
  audio->PlaySound(nullptr, 1);
  audio->PlayMusic(nullptr, 1, true);
  audio->FadeMusic(nullptr, 1);
  audio->StopMusic(nullptr);
  EXPECT_EQ(audio->MusicCount(), 0);
  EXPECT_EQ(audio->lastPlayedClip, nullptr);
  // Four requests leave three lines, so not each of them logs one of its own.
  EXPECT_EQ(logs.lines().size(), 3u);
}

TEST_F(AudioTest, AnExistingSourceOnTheObjectIsTheOneShotSource) {
  engine::Object* o = world.CreateObject("Other");
  AudioSource* own = o->AddComponent<AudioSource>();
  auto* second = o->AddComponent<AudioComponent>();
  // The component adopts the source already on its object. A second component also leaves
  // GameEntry::Audio() pointing at the first.
  EXPECT_EQ(second->source, own);
  EXPECT_EQ(GameEntry::Audio(), audio);
}

}  // namespace

namespace {

TEST(AudioContent, TheGeneratedSoundsAndMusicLoad) {
  engine::World world;
  RegisterFrameworkTypes();
  // Reads the project's real content, so this test does without the fixture and its generated
  // folder.
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  for (const char* path : {"audio/sound/Click", "audio/sound/Typing", "audio/sound/Notice",
                           "audio/music/MainMenu", "audio/music/Game", "audio/music/Ending"}) {
    SCOPED_TRACE(path);
    AudioClipAsset* clip = engine::Assets::Get().Load<AudioClipAsset>(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->clip);
    EXPECT_GT(clip->length(), 0.0);
  }
}

}  // namespace
