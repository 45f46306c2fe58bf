/*
 * Follows sound from file to output: tones are written, loaded as clips and decoded, then played
 * by voices on a silent device, and last through SDL's mixer. Each fixture builds on the one
 * before, so the voice and SDL tests also have the temporary directory and the two short clips. A
 * voice's time moves with the device's Update and not with the wall clock, which lets tests state
 * exact times. Most steps and clip lengths are sums of powers of two, so those times can be
 * compared with plain equality.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/audio/clip.h"
#include "engine/audio/device.h"
#include "engine/audio/null_device.h"
#include "engine/audio/sdl_device.h"
#include "engine/audio/tone.h"
#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The directory name joins the process id and the test's name, so tests run side by side do not
// touch each other's files.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died early may have left files under the same name, and some tests depend on a
    // file not being there yet.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& file) const { return (dir_ / file).string(); }

  // A beep of `seconds` at 44100 Hz mono, loaded.
  std::shared_ptr<const AudioClip> Beep(const std::string& file, double seconds) {
    Tone t;
    t.seconds = seconds;
    // ASSERT macros return without a value, so a helper that returns a clip has to use EXPECT.
    EXPECT_TRUE(WriteToneWav(Path(file), t));
    auto clip = AudioClip::Load(Path(file));
    EXPECT_TRUE(clip);
    return clip;
  }

  void WriteBytes(const std::string& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // test loads them. Zero bytes inside the string are written too.
    std::ofstream(Path(file), std::ios::binary) << bytes;
  }

  fs::path dir_;
};

// --- clips ---

TEST_F(AudioTest, GeneratedFilesReportTheirFacts) {
  struct Case {
    const char* file;
    bool ogg;
    double seconds;
    int frequency;
    int channels;
    int64_t frames;
  };
  // Frames are seconds times frequency, rounded to nearest: 0.25 x 22050 is 5512.5, which becomes
  // 5513.
  const Case cases[] = {
      {"beep.wav", false, 0.5, 44100, 1, 22050}, {"stereo.wav", false, 0.25, 22050, 2, 5513},
      {"tick.wav", false, 0.01, 8000, 1, 80},    {"beep.ogg", true, 0.5, 44100, 1, 22050},
      {"music.ogg", true, 1.5, 48000, 2, 72000}, {"short.ogg", true, 0.02, 22050, 1, 441},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Tone t;
    t.seconds = c.seconds;
    t.frequency = c.frequency;
    t.channels = c.channels;
    ASSERT_TRUE(c.ogg ? WriteToneOgg(Path(c.file), t) : WriteToneWav(Path(c.file), t));
    auto clip = AudioClip::Load(Path(c.file));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
    EXPECT_EQ(clip->kind(), c.ogg ? AudioClip::Kind::OggVorbis : AudioClip::Kind::Wav);
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    // Length comes from the frames really held and not from the seconds asked for: stereo.wav is
    // 5513 / 22050, a little over 0.25.
    EXPECT_DOUBLE_EQ(clip->length(), double(c.frames) / c.frequency);

    auto pcm = clip->Decode();
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, c.channels);
    EXPECT_EQ(pcm->frequency, c.frequency);
    // Samples decode to 16 bits, two bytes for each channel of a frame, so stereo.wav gives 5513 x
    // 2 x 2 = 22052 bytes. For the Ogg files this also shows that no extra frames come out of the
    // codec.
    EXPECT_EQ(pcm->bytes.size(), size_t(c.frames) * size_t(c.channels) * 2);
  }
}

TEST_F(AudioTest, DecodedBeepIsAudible) {
  for (const char* file : {"a.wav", "a.ogg"}) {
    SCOPED_TRACE(file);
    Tone t;
    t.seconds = 0.1;
    t.amplitude = 0.5f;
    ASSERT_TRUE(fs::path(file).extension() == ".ogg" ? WriteToneOgg(Path(file), t)
                                                     : WriteToneWav(Path(file), t));
    auto pcm = AudioClip::Load(Path(file))->Decode();
    ASSERT_TRUE(pcm);
    int peak = 0;
    // Each sample is stored low byte first, and the cast to int16_t brings back its sign. It is
    // widened to int before abs, as -32768 has no positive 16-bit partner.
    for (size_t i = 0; i + 1 < pcm->bytes.size(); i += 2)
      peak = std::max(peak, std::abs(int(int16_t(pcm->bytes[i] | (pcm->bytes[i + 1] << 8)))));
    // Half of full scale is 16384. The margin leaves room for Vorbis, which does not give back the
    // exact samples.
    EXPECT_NEAR(peak, 16384, 1200);
  }
}

// Knocks and footsteps: a decaying, noisy tone dies away, and writing it again gives the same file.
TEST_F(AudioTest, DecayingNoisyTonesDieAwayAndAreTheSameEveryRun) {
  Tone t;
  t.seconds = 0.2;
  t.pitch = 200;
  t.decay = 30;
  t.noise = 0.5f;
  ASSERT_TRUE(WriteToneWav(Path("knock.wav"), t));
  ASSERT_TRUE(WriteToneWav(Path("again.wav"), t));
  auto read = [&](const std::string& file) {
    std::ifstream in(Path(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Equal bytes mean the noise must come from a repeatable sequence, not from a seed that changes.
  EXPECT_EQ(read("knock.wav"), read("again.wav"));
  auto pcm = AudioClip::Load(Path("knock.wav"))->Decode();
  ASSERT_TRUE(pcm);
  const size_t samples = pcm->bytes.size() / 2;
  auto peak = [&](size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < to; ++i)
      p = std::max(p, std::abs(int(int16_t(pcm->bytes[2 * i] | (pcm->bytes[2 * i + 1] << 8)))));
    return p;
  };
  // The tone has 8820 samples, so the first quarter covers 0 to 0.05 s and the last 0.15 to 0.2 s.
  const int start = peak(0, samples / 4), end = peak(3 * samples / 4, samples);
  EXPECT_GT(start, 8000);
  EXPECT_LT(end, start / 20);  // exp(-30 x 0.15) is about a ninetieth
  // The noise makes the wave not a sine: its zero crossings are far more than a 200 Hz tone's 80.
  int crossings = 0;
  // Starts at 1 because each sample is compared with the one before. Only the loud first quarter
  // is read, where a plain 200 Hz tone would cross zero about 20 times.
  for (size_t i = 1; i < samples / 4; ++i)
    crossings += (int16_t(pcm->bytes[2 * i] | (pcm->bytes[2 * i + 1] << 8)) >= 0) !=
                 (int16_t(pcm->bytes[2 * i - 2] | (pcm->bytes[2 * i - 1] << 8)) >= 0);
  EXPECT_GT(crossings, 200);
}

TEST_F(AudioTest, ContentNotExtensionPicksTheDecoder) {
  Tone t;
  // Ogg data under a .wav name: a loader that trusted the extension would pick the wrong decoder.
  ASSERT_TRUE(WriteToneOgg(Path("really_ogg.wav"), t));
  auto clip = AudioClip::Load(Path("really_ogg.wav"));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->kind(), AudioClip::Kind::OggVorbis);
}

TEST_F(AudioTest, BadFilesGiveNothingAndALogLine) {
  // A RIFF WAVE header whose data chunk is empty.
  std::string empty_wav(
      "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\0\0\0\0", 44);
  // The two header cases give their length explicitly, since a plain literal would end at its
  // first zero byte.
  const std::pair<const char*, std::string> cases[] = {
      {"garbage.wav", "this is not a sound file at all, just text"},
      {"empty.ogg", ""},
      {"tiny.wav", "RIFF"},
      {"header_only.wav", std::string("RIFF\x04\0\0\0WAVE", 12)},
      {"bad_ogg.ogg", "OggS and then nothing that a decoder could read......"},
      {"silent.wav", empty_wav},
  };
  for (const auto& [file, bytes] : cases) {
    SCOPED_TRACE(file);
    WriteBytes(file, bytes);
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load(Path(file)));
    // The capture is new for each file, so one line means that a failure is reported once and not
    // again by each layer it passes through.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(Path(file)));
  }
  LogCapture log;
  EXPECT_FALSE(AudioClip::Load(Path("missing.wav")));
  EXPECT_TRUE(log.Contains(Path("missing.wav")));
  EXPECT_TRUE(log.Contains("no such file"));
}

TEST_F(AudioTest, CacheGivesOneClipPerFile) {
  Tone t;
  ASSERT_TRUE(WriteToneWav(Path("a.wav"), t));
  fs::create_directories(dir_ / "sub");
  ASSERT_TRUE(WriteToneWav(Path("sub/a.wav"), t));
  ClipCache cache;
  auto first = cache.Load(Path("a.wav"));
  ASSERT_TRUE(first);
  EXPECT_EQ(cache.Load(Path("a.wav")), first);
  // This spelling leads through sub and back to the same file, so the cache has to match resolved
  // paths and not the text it was given.
  EXPECT_EQ(cache.Load((dir_ / "sub" / ".." / "a.wav").string()), first);
  // Same name, other file: another clip.
  auto other = cache.Load(Path("sub/a.wav"));
  ASSERT_TRUE(other);
  EXPECT_NE(other, first);
  EXPECT_EQ(other->name(), first->name());
  // Four loads, but two files.
  EXPECT_EQ(cache.size(), 2u);
}

TEST_F(AudioTest, CacheRetriesAFileThatFailed) {
  ClipCache cache;
  {
    LogCapture log;
    // The failure must not be remembered, or the load after the file is written would still give
    // nothing.
    EXPECT_FALSE(cache.Load(Path("later.wav")));
  }
  ASSERT_TRUE(WriteToneWav(Path("later.wav"), Tone{}));
  EXPECT_TRUE(cache.Load(Path("later.wav")));
}

TEST_F(AudioTest, ToneWriterRefusesBadTones) {
  Tone zero;
  zero.seconds = 0;
  Tone rate;
  rate.frequency = 100;
  Tone three;
  three.channels = 3;
  // No length, a sample rate of 100 and three channels are each refused by both writers, with one
  // log line from each.
  for (const Tone& t : {zero, rate, three}) {
    LogCapture log;
    EXPECT_FALSE(WriteToneWav(Path("x.wav"), t));
    EXPECT_FALSE(WriteToneOgg(Path("x.ogg"), t));
    EXPECT_EQ(log.lines().size(), 2u);
  }
  LogCapture log;
  // The tone itself is good here. The directory does not exist, so the failure comes from opening
  // the file and the log names the path.
  EXPECT_FALSE(WriteToneWav(Path("no/such/dir/x.wav"), Tone{}));
  EXPECT_TRUE(log.Contains("no/such/dir/x.wav"));
}

// --- voices on the null device ---

class VoiceTest : public AudioTest {
 protected:
  void SetUp() override {
    // The base goes first, as Beep writes into the directory it creates.
    AudioTest::SetUp();
    half_ = Beep("half.wav", 0.5);
    quarter_ = Beep("quarter.wav", 0.25);
    voice_ = device_.CreateVoice();
  }
  // At the default step of an eighth of a second, half_ lasts four frames and quarter_ two.
  void Frames(int n, double dt = 0.125) {
    for (int i = 0; i < n; ++i) device_.Update(dt);
  }

  // Members are destroyed in reverse order, so voice_ goes before the device it came from.
  NullAudioDevice device_;
  std::shared_ptr<const AudioClip> half_, quarter_;
  std::unique_ptr<Voice> voice_;
};

TEST_F(VoiceTest, PlayRunsToTheClipsEndAndStops) {
  voice_->SetClip(half_);
  voice_->Play();
  EXPECT_TRUE(voice_->IsPlaying());
  EXPECT_EQ(voice_->time(), 0);
  Frames(3);
  EXPECT_TRUE(voice_->IsPlaying());
  EXPECT_EQ(voice_->time(), 0.375);
  // The fourth frame brings the time to exactly 0.5. Reaching the length is enough to end the
  // clip, and time goes back to 0 instead of resting at the end.
  Frames(1);
  EXPECT_FALSE(voice_->IsPlaying());
  EXPECT_EQ(voice_->time(), 0);
  EXPECT_TRUE(voice_->sounds().empty());
}

TEST_F(VoiceTest, SixtyFramesASecondEndOnTheFrameThatReachesTheLength) {
  voice_->SetClip(half_);
  voice_->Play();
  Frames(29, 1.0 / 60);
  EXPECT_TRUE(voice_->IsPlaying());
  EXPECT_NEAR(voice_->time(), 29.0 / 60, 1e-12);
  // 1/60 is not exact in binary, so thirty of them may add up to a hair under 0.5. An end test
  // without some tolerance could then run a frame late.
  Frames(1, 1.0 / 60);
  EXPECT_FALSE(voice_->IsPlaying());
}

TEST_F(VoiceTest, PauseFreezesTimeAndUnPauseResumes) {
  voice_->SetClip(half_);
  voice_->Play();
  Frames(2);
  voice_->Pause();
  EXPECT_FALSE(voice_->IsPlaying());
  // Ten frames are 1.25 s, longer than the clip, so a pause that let time run would have ended it.
  // The paused sound stays in the list.
  Frames(10);
  EXPECT_EQ(voice_->time(), 0.25);
  ASSERT_EQ(voice_->sounds().size(), 1u);
  EXPECT_TRUE(voice_->sounds()[0].paused);
  voice_->UnPause();
  EXPECT_TRUE(voice_->IsPlaying());
  Frames(1);
  EXPECT_EQ(voice_->time(), 0.375);
  Frames(1);
  EXPECT_FALSE(voice_->IsPlaying());
}

TEST_F(VoiceTest, StopResetsAndPlayRestarts) {
  voice_->SetClip(half_);
  voice_->Play();
  voice_->PlayOneShot(quarter_);
  Frames(1);
  // Stop drops the one-shot as well as the main clip but keeps the clip set, so the Play further
  // down needs no new SetClip.
  voice_->Stop();
  EXPECT_FALSE(voice_->IsPlaying());
  EXPECT_EQ(voice_->time(), 0);
  EXPECT_EQ(voice_->OneShotCount(), 0);
  Frames(1);
  EXPECT_EQ(voice_->time(), 0);

  voice_->Play();
  Frames(3);
  voice_->Play();  // again while playing: from the start
  EXPECT_EQ(voice_->time(), 0);
  EXPECT_TRUE(voice_->IsPlaying());
  voice_->Pause();
  voice_->Play();  // and while paused
  EXPECT_TRUE(voice_->IsPlaying());
  Frames(1);
  EXPECT_EQ(voice_->time(), 0.125);
}

TEST_F(VoiceTest, LoopWrapsAndStopsWhenSwitchedOff) {
  voice_->SetClip(half_);
  voice_->SetLoop(true);
  voice_->Play();
  // Four frames reach 0.5, which wraps to 0 with the voice still playing.
  Frames(4);
  EXPECT_TRUE(voice_->IsPlaying());
  EXPECT_EQ(voice_->time(), 0);
  Frames(1);
  EXPECT_EQ(voice_->time(), 0.125);
  // 0.125 + 1.25 is 1.375, and taking off two laps of 0.5 leaves 0.375. Taking off a single lap
  // would leave the time past the end.
  device_.Update(1.25);  // several laps in one frame
  EXPECT_EQ(voice_->time(), 0.375);
  // Switching the loop off lets the current lap finish: one more frame goes from 0.375 to 0.5 and
  // ends it.
  voice_->SetLoop(false);
  EXPECT_TRUE(voice_->IsPlaying());
  Frames(1);
  EXPECT_FALSE(voice_->IsPlaying());
}

TEST_F(VoiceTest, LoopSwitchedOnMidwayKeepsPlaying) {
  voice_->SetClip(half_);
  voice_->Play();
  Frames(2);
  voice_->SetLoop(true);
  // Two frames and three more make 0.625, one lap and 0.125. The flag is looked at when the end is
  // reached, not only at Play.
  Frames(3);
  EXPECT_TRUE(voice_->IsPlaying());
  EXPECT_EQ(voice_->time(), 0.125);
  EXPECT_TRUE(voice_->loop());
}

TEST_F(VoiceTest, OneShotsOverlapAndEndOnTheirOwn) {
  voice_->SetClip(half_);
  voice_->Play();
  voice_->PlayOneShot(quarter_);
  Frames(1);
  voice_->PlayOneShot(quarter_);
  // The one-shots started at 0, 0.125 and 0.125 s, so they end at 0.25, 0.375 and 0.625 s.
  voice_->PlayOneShot(half_);
  EXPECT_EQ(voice_->OneShotCount(), 3);
  Frames(1);  // the first quarter ends
  EXPECT_EQ(voice_->OneShotCount(), 2);
  voice_->Play();  // restarting the main clip leaves one-shots alone
  Frames(1);       // the second quarter ends
  EXPECT_EQ(voice_->OneShotCount(), 1);
  ASSERT_EQ(voice_->sounds().size(), 2u);
  // The main clip is listed ahead of the one-shots, even after a restart. The remaining one-shot
  // is half_, two frames in.
  EXPECT_FALSE(voice_->sounds()[0].oneShot);
  EXPECT_EQ(voice_->sounds()[1].time, 0.25);
  Frames(2);
  EXPECT_EQ(voice_->OneShotCount(), 0);
  EXPECT_TRUE(voice_->IsPlaying());  // main restarted 3 frames ago
}

TEST_F(VoiceTest, OneShotsDoNotCountAsThePlayingClipAndFollowPause) {
  voice_->PlayOneShot(quarter_);
  EXPECT_FALSE(voice_->IsPlaying());
  EXPECT_EQ(voice_->OneShotCount(), 1);
  voice_->Pause();
  Frames(5);
  EXPECT_EQ(voice_->OneShotCount(), 1);
  voice_->PlayOneShot(quarter_);  // a new one runs while the old stays frozen
  // The new one-shot uses up its two frames and ends, so the one still counted is the old one,
  // with its full 0.25 s left to run after UnPause.
  Frames(2);
  EXPECT_EQ(voice_->OneShotCount(), 1);
  voice_->UnPause();
  Frames(2);
  EXPECT_EQ(voice_->OneShotCount(), 0);
}

TEST_F(VoiceTest, LoopFlagDoesNotLoopOneShots) {
  voice_->SetLoop(true);
  voice_->PlayOneShot(quarter_);
  // Looping belongs to the main clip, so the one-shot ends after its own two frames.
  Frames(2);
  EXPECT_EQ(voice_->OneShotCount(), 0);
}

TEST_F(VoiceTest, GainIsVolumeTimesScaleTimesListener) {
  voice_->SetClip(half_);
  voice_->SetVolume(0.5f);
  device_.SetListenerVolume(0.5f);
  voice_->Play();
  voice_->PlayOneShot(quarter_, 0.5f);
  ASSERT_EQ(voice_->sounds().size(), 2u);
  // The main clip is 0.5 volume x 0.5 listener, and the one-shot takes its own 0.5 scale on top.
  EXPECT_FLOAT_EQ(voice_->sounds()[0].gain, 0.25f);
  EXPECT_FLOAT_EQ(voice_->sounds()[1].gain, 0.125f);

  // The one-shot must keep its scale apart from the other two factors, so that its gain can be
  // worked out again when either changes.
  device_.SetListenerVolume(1);  // applies to what is already sounding
  EXPECT_FLOAT_EQ(voice_->sounds()[0].gain, 0.5f);
  EXPECT_FLOAT_EQ(voice_->sounds()[1].gain, 0.25f);
  voice_->SetVolume(1);
  EXPECT_FLOAT_EQ(voice_->sounds()[0].gain, 1.0f);
  EXPECT_FLOAT_EQ(voice_->sounds()[1].gain, 0.5f);
  device_.SetListenerVolume(0);
  EXPECT_FLOAT_EQ(voice_->sounds()[0].gain, 0.0f);
}

TEST_F(VoiceTest, VolumesAreClamped) {
  // Volumes are held to 0 to 1. NaN counts as silence, so it cannot spread into every gain it
  // multiplies.
  const std::pair<float, float> cases[] = {
      {2, 1}, {-1, 0}, {0.3f, 0.3f}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (auto [in, out] : cases) {
    SCOPED_TRACE(in);
    voice_->SetVolume(in);
    EXPECT_EQ(voice_->volume(), out);
    device_.SetListenerVolume(in);
    EXPECT_EQ(device_.listenerVolume(), out);
  }
  // The last case left both volumes at 0, which would hide what a scale of 3 does.
  device_.SetListenerVolume(1);
  voice_->SetVolume(1);
  voice_->PlayOneShot(quarter_, 3);
  EXPECT_EQ(voice_->sounds().back().gain, 1);
}

TEST_F(VoiceTest, ChangingTheClipStopsTheMainClipOnly) {
  voice_->SetClip(half_);
  voice_->Play();
  voice_->PlayOneShot(quarter_);
  Frames(1);
  // Setting the clip already held must not restart it, so a caller may set it again at any time.
  voice_->SetClip(half_);  // the same clip: nothing changes
  EXPECT_TRUE(voice_->IsPlaying());
  EXPECT_EQ(voice_->time(), 0.125);
  voice_->SetClip(quarter_);
  EXPECT_FALSE(voice_->IsPlaying());
  EXPECT_EQ(voice_->OneShotCount(), 1);
  voice_->Play();
  Frames(2);
  EXPECT_FALSE(voice_->IsPlaying());  // the quarter clip's length now
}

TEST_F(VoiceTest, NothingToPlayDoesNothing) {
  // No clip has been set yet. A Play without one and a null one-shot both leave the list empty.
  voice_->Play();
  voice_->PlayOneShot(nullptr);
  EXPECT_TRUE(voice_->sounds().empty());
  voice_->Pause();
  voice_->UnPause();
  voice_->Stop();
  EXPECT_FALSE(voice_->IsPlaying());
}

TEST_F(VoiceTest, BadFrameDeltasAreIgnored) {
  voice_->SetClip(half_);
  voice_->Play();
  for (double dt :
       {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    device_.Update(dt);
  // One NaN added to the time would stay there for good and never compare as past the end, while
  // an infinite step would end the clip at once.
  EXPECT_EQ(voice_->time(), 0);
  EXPECT_TRUE(voice_->IsPlaying());
}

TEST_F(VoiceTest, VoicesAndDeviceMayGoInEitherOrder) {
  auto other = device_.CreateVoice();
  EXPECT_EQ(device_.voiceCount(), 2);
  other.reset();
  EXPECT_EQ(device_.voiceCount(), 1);

  // A device of its own, so that it can be destroyed while the voice lives on.
  auto device = std::make_unique<NullAudioDevice>();
  auto orphan = device->CreateVoice();
  orphan->SetClip(half_);
  orphan->Play();
  device.reset();
  // Losing the device empties the voice. Later calls are accepted but start nothing, so the voice
  // must know that the device is gone and not reach for it.
  EXPECT_TRUE(orphan->sounds().empty());
  orphan->Play();
  orphan->PlayOneShot(quarter_);
  orphan->SetVolume(0.5f);
  EXPECT_FALSE(orphan->IsPlaying());
  EXPECT_TRUE(orphan->sounds().empty());
}

// --- the SDL device, on SDL's silent "dummy" driver ---

class SdlDeviceTest : public VoiceTest {
 protected:
  void SetUp() override {
    VoiceTest::SetUp();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the driver's name from the environment when audio starts, so the variable has to
    // be set before this call.
    sdl_ = OpenSdlAudioDevice();
    // A skip in SetUp also keeps the test body from running, so the tests use sdl_ without
    // checking it. The null device and voice_ from the base are still there but are separate from
    // it.
    if (!sdl_) GTEST_SKIP() << "no SDL audio with the dummy driver";
  }
  std::unique_ptr<AudioDevice> sdl_;
};

TEST_F(SdlDeviceTest, PlaysThroughMixerChannels) {
  EXPECT_STREQ(sdl_->name(), "sdl");
  Tone t;
  t.seconds = 1;
  t.channels = 2;
  t.frequency = 22050;
  ASSERT_TRUE(WriteToneOgg(Path("music.ogg"), t));
  auto music = AudioClip::Load(Path("music.ogg"));
  ASSERT_TRUE(music);

  auto voice = sdl_->CreateVoice();
  voice->SetClip(music);
  voice->SetLoop(true);  // looping, so the mixer cannot finish it on its own while the test runs
  voice->SetVolume(0.5f);
  voice->Play();
  voice->PlayOneShot(half_);
  ASSERT_EQ(voice->sounds().size(), 2u);
  // On this device a sound's handle is its mixer channel number, which lets the test ask SDL_mixer
  // directly.
  const int channel = voice->sounds()[0].handle;
  ASSERT_GE(channel, 0);
  EXPECT_NE(voice->sounds()[1].handle, channel);
  EXPECT_EQ(Mix_Playing(channel), 1);
  // A volume of -1 reads the channel without changing it. Full is 128, so 0.5 gives 64, and
  // halving the listener's volume gives 32.
  EXPECT_EQ(Mix_Volume(channel, -1), 64);
  sdl_->SetListenerVolume(0.5f);
  EXPECT_EQ(Mix_Volume(channel, -1), 32);

  voice->Pause();
  EXPECT_EQ(Mix_Paused(channel), 1);
  voice->UnPause();
  EXPECT_EQ(Mix_Paused(channel), 0);

  // The clock ends the one-shot and frees its channel.
  const int shot = voice->sounds()[1].handle;
  // Half a second on the device's clock is the whole of half_, whatever the mixer has played in
  // real time. The channel number was saved first because the sound leaves the list.
  sdl_->Update(0.5);
  EXPECT_EQ(voice->OneShotCount(), 0);
  EXPECT_EQ(Mix_Playing(shot), 0);
  // The looping clip lasts 1 s and was at 0.5, so 1.25 wraps to 0.25.
  sdl_->Update(0.75);
  EXPECT_TRUE(voice->IsPlaying());
  EXPECT_EQ(voice->time(), 0.25);

  voice->Stop();
  EXPECT_EQ(Mix_Playing(channel), 0);

  // Looping switched on after a single-pass start: the channel carries on past the end.
  voice->SetClip(half_);
  voice->SetLoop(false);
  voice->Play();
  voice->SetLoop(true);
  // 0.625 in a 0.5 s clip wraps to 0.125. The mixer was first asked for a single pass, so the
  // channel has to be made to go on for sound and clock to agree.
  sdl_->Update(0.625);
  ASSERT_TRUE(voice->IsPlaying());
  EXPECT_EQ(voice->time(), 0.125);
  EXPECT_EQ(Mix_Playing(voice->sounds()[0].handle), 1);
}

// Panned one-shots get a channel like centred ones, and a reused channel starts centred again.
TEST_F(SdlDeviceTest, PannedOneShotsPlayOnChannels) {
  auto voice = sdl_->CreateVoice();
  // Full left and then half right, so both sides are tried along with an extreme.
  voice->PlayOneShot(quarter_, 1, -1);
  voice->PlayOneShot(quarter_, 1, 0.5f);
  ASSERT_EQ(voice->sounds().size(), 2u);
  for (const Sound& s : voice->sounds()) {
    EXPECT_GE(s.handle, 0);
    EXPECT_EQ(Mix_Playing(s.handle), 1);
  }
  // This is the whole length of quarter_, so both one-shots end and their channels are free for
  // the next start.
  sdl_->Update(0.25);
  EXPECT_EQ(voice->OneShotCount(), 0);
  voice->PlayOneShot(quarter_);
  ASSERT_EQ(voice->sounds().size(), 1u);
  EXPECT_GE(voice->sounds()[0].handle, 0);
  EXPECT_EQ(voice->sounds()[0].pan, 0);
}

TEST_F(SdlDeviceTest, ManyOneShotsAndOneDeviceAtATime) {
  {
    LogCapture log;
    // Only one SDL device may be open at a time; a second request gives nothing and says why in
    // the log.
    EXPECT_FALSE(OpenSdlAudioDevice());
    EXPECT_TRUE(log.Contains("already open"));
  }
  auto voice = sdl_->CreateVoice();
  for (int i = 0; i < 40; ++i) voice->PlayOneShot(quarter_);  // more than the first channel allotment
  EXPECT_EQ(voice->OneShotCount(), 40);
  // A real channel for the last one-shot means that running out of channels adds more instead of
  // dropping the sound.
  EXPECT_GE(voice->sounds().back().handle, 0);
  sdl_->Update(0.25);
  EXPECT_EQ(voice->OneShotCount(), 0);

  // A voice that outlives its device goes quiet instead of crashing.
  voice->PlayOneShot(half_);
  // Closing also frees the single place for an open device, even though a voice from the old one
  // is still alive.
  sdl_.reset();
  EXPECT_TRUE(voice->sounds().empty());
  voice->Play();
  auto again = OpenSdlAudioDevice();  // the output can be opened again once closed
  EXPECT_TRUE(again);
}

}  // namespace
}  // namespace engine
