/*
 * Checks video clips, the decoder, the player's three modes, picture fitting and the synthetic
 * clip writer against small files generated at run time. The suite setup writes those files once
 * into a directory of its own, and the tests open them by name through Path. Most player tests
 * attach a Recorder, set a clip, call Play and then step the clock with Advance, so expected
 * results are plain counts of steps: a 1.0 s clip ends on step 60. Pictures are compared with the
 * colour the generator computes for the same frame and pixel. No test should change the shared
 * files, because later tests read them too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/video/clip.h"
#include "engine/video/codec_module.h"
#include "engine/video/decoder.h"
#include "engine/video/player.h"
#include "engine/video/synth.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Generated once for the suite: small clips, one per container and codec the tests need.
class VideoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time from writing or deleting each
    // other's files.
    dir_ = fs::temp_directory_path() / ("video_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    Make("colours.mp4", {});
    Make("colours.mkv", {});
    // The fields are width, height, seconds, frames per second, pattern and codec, so this clip
    // has 1.5 x 10 = 15 frames. An empty {} takes the generator's defaults, which the tests expect
    // to give 64 x 48, 1.0 s and 10 frames a second.
    Make("mjpeg.avi", {64, 48, 1.5, 10, SynthPattern::Colours, "mjpeg"});
    Make("ntsc.mp4", {32, 16, 2, 30000.0 / 1001.0, SynthPattern::Colours, "mpeg4"});
    Make("gradient.mkv", {64, 48, 1, 10, SynthPattern::Gradient, "mpeg4"});
    Make("colours.avi", {});
    Make("large.mp4", {320, 240, 3, 30, SynthPattern::Gradient, "mpeg4"});
    Write("garbage.mp4", std::string(4096, '\x5a') + "not a video at all");
    Write("empty.mp4", "");
    // Must come after colours.avi has been written, since the damaged file is a changed copy of
    // it. Frames 0 to 3 stay whole.
    DamageFramesFrom(Path("colours.avi"), Path("damaged.avi"), 4);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup cannot fail the suite.
    fs::remove_all(dir_, ec);
  }

  static std::string Path(const std::string& name) { return (dir_ / name).string(); }

  static void Make(const std::string& name, const SynthVideo& video) {
    std::string error = WriteSynthVideo(Path(name), video);
    // A failed ASSERT leaves only this function. The setup carries on with the next file, and the
    // tests that need this one fail later.
    ASSERT_EQ(error, "") << name;
  }
  static void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next step reads it.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // Zeroes the picture data of every frame from `first` on, in an AVI's 'movi' list.
  static void DamageFramesFrom(const std::string& from, const std::string& to, int first) {
    std::ifstream in(from, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    size_t pos = data.find("movi");
    ASSERT_NE(pos, std::string::npos);
    // Steps over the list's name to its first chunk. A chunk is a four-byte id, a four-byte size
    // and then the data.
    pos += 4;
    int frame = 0;
    while (pos + 8 <= data.size()) {
      std::string id = data.substr(pos, 4);
      // The size is stored lowest byte first: bytes 0x10 0x02 0x00 0x00 give 0x0210, or 528. The
      // casts to uint8_t stop a byte of 0x80 or more from being sign-extended and setting all the
      // higher bits.
      uint32_t size = uint8_t(data[pos + 4]) | uint8_t(data[pos + 5]) << 8 | uint8_t(data[pos + 6]) << 16 |
                      uint32_t(uint8_t(data[pos + 7])) << 24;
      // The index follows the frame data and is left whole, as are the chunk headers, so the file
      // still opens and only decoding goes wrong.
      if (id == "idx1") break;
      // "00dc" marks a compressed picture of stream 0. The counter moves only on such chunks, so
      // other kinds don't shift the numbering; with `first` at 4, the fifth picture is the first
      // one zeroed.
      if (id == "00dc" && frame++ >= first)
        for (size_t i = pos + 8; i < pos + 8 + size && i < data.size(); ++i) data[i] = 0;
      // Chunks start on even offsets, so an odd size is followed by a padding byte: a size of 5
      // moves on by 8 + 5 + 1 = 14. Without it the walk would read ids from the wrong place.
      pos += 8 + size + (size & 1);
    }
    // Proves that at least one frame was really zeroed; a shorter clip would make the decode error
    // test meaningless.
    ASSERT_GT(frame, first);
    std::ofstream(to, std::ios::binary) << data;
  }

  // Counts notices; records the Advance (1-based) on which each loop point came.
  struct Recorder {
    std::vector<int> loopPoints;
    std::vector<std::string> errors;
    int advances = 0;
    // Both handlers keep this object's address, so the Recorder must stay in place for as long as
    // the player can send notices.
    void Attach(VideoPlayer& p) {
      p.onLoopPointReached = [this](VideoPlayer&) { loopPoints.push_back(advances); };
      p.onError = [this](VideoPlayer&, const std::string& m) { errors.push_back(m); };
    }
    void Run(VideoPlayer& p, int frames, double dt) {
      for (int i = 0; i < frames; ++i) {
        // Counted before the call, so a notice sent inside the first Advance is recorded as 1. The
        // count carries on over several Run calls and includes steps made while paused or stopped.
        ++advances;
        p.Advance(dt);
      }
    }
  };

  // Shared by the whole suite and set in SetUpTestSuite; Path gives useful names only after that.
  static inline fs::path dir_;
};

constexpr double kFrame = 1.0 / 60.0;
const VideoMode kModes[] = {VideoMode::Headless, VideoMode::Async, VideoMode::Synced};

std::string Name(VideoMode m) {
  return m == VideoMode::Headless ? "headless" : m == VideoMode::Async ? "async" : "synced";
}

// Centre pixel of the shown picture.
std::array<int, 4> Centre(const VideoImage& image) {
  // Rows are packed with four bytes a pixel. For 64 x 48 the centre is (32, 24), at byte (24 x 64
  // + 32) x 4 = 6272. The image must not be empty, as nothing here checks the bounds.
  size_t i = (size_t(image.height / 2) * size_t(image.width) + size_t(image.width / 2)) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

// The colour channels get a tolerance because the codecs are lossy. Alpha isn't part of the coded
// picture and must be exactly 255.
void ExpectNear(std::array<int, 4> got, std::array<uint8_t, 3> want, int tolerance, const std::string& what) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << what << " channel " << c;
  EXPECT_EQ(got[3], 255) << what;
}

TEST_F(VideoTest, ClipPropertiesComeFromTheFile) {
  struct Case {
    std::string file;
    int width, height;
    int64_t frames;
    double length, fps;
  };
  // ntsc.mp4 was asked for 2 s at 30000/1001, which is 59.94 frames. It holds 60 whole ones, so
  // its length is 60 x 1001 / 30000 = 2.002 s.
  const Case cases[] = {
      {"colours.mp4", 64, 48, 10, 1.0, 10},
      {"colours.mkv", 64, 48, 10, 1.0, 10},  // no frame count in the container: estimated
      {"mjpeg.avi", 64, 48, 15, 1.5, 10},
      {"ntsc.mp4", 32, 16, 60, 60 * 1001.0 / 30000.0, 30000.0 / 1001.0},
      {"large.mp4", 320, 240, 90, 3.0, 30},
  };
  for (const Case& c : cases) {
    VideoClip clip = VideoClip::Open(Path(c.file));
    ASSERT_TRUE(clip.ok()) << c.file << ": " << clip.error();
    EXPECT_EQ(clip.path(), Path(c.file));
    EXPECT_EQ(clip.width(), c.width) << c.file;
    EXPECT_EQ(clip.height(), c.height) << c.file;
    EXPECT_EQ(clip.frameCount(), c.frames) << c.file;
    EXPECT_NEAR(clip.length(), c.length, 1e-6) << c.file;
    // Tight enough to tell 29.97 from 30.
    EXPECT_NEAR(clip.frameRate(), c.fps, 1e-3) << c.file;
  }
}

TEST_F(VideoTest, UnplayableFilesReportAnErrorAndEndOnce) {
  // missing.mp4 is never written; the other two exist but hold no video.
  const char* files[] = {"missing.mp4", "garbage.mp4", "empty.mp4"};
  for (const char* file : files) {
    VideoClip clip = VideoClip::Open(Path(file));
    EXPECT_FALSE(clip.ok()) << file;
    EXPECT_NE(clip.error(), "") << file;
    EXPECT_EQ(clip.width(), 0) << file;
    for (VideoMode mode : kModes) {
      std::string what = std::string(file) + " " + Name(mode);
      LogCapture log;
      VideoPlayer player(mode);
      Recorder r;
      r.Attach(player);
      player.SetClip(&clip);
      player.Play();
      EXPECT_FALSE(player.isPlaying()) << what;
      EXPECT_TRUE(r.errors.empty()) << what << ": notices come only inside Advance";
      // The first step brings both notices, and the other 119 show that they don't come again.
      r.Run(player, 120, kFrame);
      ASSERT_EQ(r.errors.size(), 1u) << what;
      EXPECT_EQ(r.errors[0], clip.error()) << what;
      EXPECT_EQ(r.loopPoints, std::vector<int>{1}) << what << ": the error counts as the end";
      EXPECT_TRUE(log.Contains(Path(file))) << what;
    }
  }
}

TEST_F(VideoTest, PlayWithoutAClipStillEnds) {
  VideoPlayer player(VideoMode::Synced);
  Recorder r;
  r.Attach(player);
  player.Play();
  // A player with no clip ends like one with an unplayable file, so code waiting for the end is
  // not left hanging.
  r.Run(player, 5, kFrame);
  EXPECT_EQ(r.errors, std::vector<std::string>{"no clip"});
  EXPECT_EQ(r.loopPoints, std::vector<int>{1});
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(VideoTest, LoopPointComesOnTheFrameTheClockReachesTheLength) {
  struct Case {
    double dt;
    int frame;  // the Advance that brings the notice, for a 1.0 s clip
  };
  // 10 x 0.1 falls short of 1.0 by an ulp; it still reaches the end on the tenth frame.
  const Case cases[] = {{kFrame, 60}, {0.1, 10}, {1.0 / 30.0, 30}, {0.3, 4}, {0.02, 50}};
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  ASSERT_TRUE(clip.ok()) << clip.error();
  for (VideoMode mode : kModes)
    for (const Case& c : cases) {
      std::string what = Name(mode) + " dt " + std::to_string(c.dt);
      VideoPlayer player(mode);
      Recorder r;
      r.Attach(player);
      player.SetClip(&clip);
      player.Play();
      // Stops one step short of the end. With a step of 0.3 that is 0.9 s after three steps, and
      // the fourth passes 1.0.
      r.Run(player, c.frame - 1, c.dt);
      EXPECT_TRUE(r.loopPoints.empty()) << what;
      EXPECT_TRUE(player.isPlaying()) << what;
      // One step to bring the notice, then 100 more to show that it isn't repeated.
      r.Run(player, 1 + 100, c.dt);
      EXPECT_EQ(r.loopPoints, std::vector<int>{c.frame}) << what;
      EXPECT_TRUE(r.errors.empty()) << what;
      EXPECT_FALSE(player.isPlaying()) << what;
      // The clock is held at the length even when a step overshoots: four steps of 0.3 would make
      // 1.2. The frame is held too, since 1.0 s at 10 frames a second would give 10, one past the
      // last.
      EXPECT_DOUBLE_EQ(player.time(), 1.0) << what;
      EXPECT_EQ(player.frame(), 9) << what;
      // Only this mode promises a picture for the current step. Headless shows none, and Async may
      // still be behind.
      if (mode == VideoMode::Synced) {
        EXPECT_EQ(player.image().frame, 9) << what << ": the last frame stays";
      }
    }
}

TEST_F(VideoTest, LoopingRestartsAndNotifiesEveryPass) {
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  for (VideoMode mode : kModes) {
    VideoPlayer player(mode);
    Recorder r;
    r.Attach(player);
    player.SetClip(&clip);
    player.SetLooping(true);
    player.Play();
    r.Run(player, 200, kFrame);
    // 200 steps make three passes of 60 with 20 left over. That is 0.333 s into the fourth pass,
    // where frame 3 is due.
    EXPECT_EQ(r.loopPoints, (std::vector<int>{60, 120, 180})) << Name(mode);
    EXPECT_TRUE(player.isPlaying()) << Name(mode);
    EXPECT_NEAR(player.time(), 20 * kFrame, 1e-9) << Name(mode);
    EXPECT_EQ(player.frame(), 3) << Name(mode);
    if (mode == VideoMode::Synced) {
      EXPECT_EQ(player.image().frame, 3) << "the third pass's own frame";
    }
  }
}

TEST_F(VideoTest, ADeltaLongerThanTheClipWrapsOnceAFrame) {
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  VideoPlayer player(VideoMode::Synced);
  Recorder r;
  r.Attach(player);
  player.SetClip(&clip);
  player.SetLooping(true);
  player.Play();
  // Each step covers two and a half passes but brings a single notice. The clock goes to 2.5 and
  // wraps to 0.5, then to 3.0 and wraps to 0.
  r.Run(player, 2, 2.5);
  EXPECT_EQ(r.loopPoints, (std::vector<int>{1, 2}));
  EXPECT_NEAR(player.time(), 0.0, 1e-9);  // 5.0 s of a 1.0 s clip
  EXPECT_EQ(player.image().frame, 0);
}

TEST_F(VideoTest, LoopingSwitchedOffLateStopsAtTheEndOnTheLastFrame) {
  // The worker has already decoded into the next pass when looping goes off.
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  VideoPlayer player(VideoMode::Synced);
  Recorder r;
  r.Attach(player);
  player.SetClip(&clip);
  player.SetLooping(true);
  player.Play();
  // 57 steps reach 0.95 s, inside the last frame and three steps before the end.
  r.Run(player, 57, kFrame);
  player.SetLooping(false);
  r.Run(player, 10, kFrame);
  EXPECT_EQ(r.loopPoints, std::vector<int>{60});
  EXPECT_FALSE(player.isPlaying());
  // Frame 0 here would mean that a picture decoded for the next pass had been shown.
  EXPECT_EQ(player.image().frame, 9);
}

TEST_F(VideoTest, PauseHoldsTheClock) {
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  for (VideoMode mode : kModes) {
    VideoPlayer player(mode);
    Recorder r;
    r.Attach(player);
    player.SetClip(&clip);
    player.Play();
    r.Run(player, 10, kFrame);
    player.Pause();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.isPaused());
    double held = player.time();
    r.Run(player, 100, kFrame);
    EXPECT_DOUBLE_EQ(player.time(), held) << Name(mode);
    EXPECT_TRUE(r.loopPoints.empty()) << Name(mode);
    player.Play();
    EXPECT_FALSE(player.isPaused());
    // Ten steps before the pause and 50 after it make up the 60 of the clip. The Recorder also
    // counted the 100 paused ones, hence 160.
    r.Run(player, 50, kFrame);
    EXPECT_EQ(r.loopPoints, std::vector<int>{160}) << Name(mode) << ": 60 frames of playing in all";
  }
}

TEST_F(VideoTest, StopRewindsAndPlayAfterTheEndStartsOver) {
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  for (VideoMode mode : kModes) {
    VideoPlayer player(mode);
    Recorder r;
    r.Attach(player);
    player.SetClip(&clip);
    player.Play();
    r.Run(player, 30, kFrame);
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isPaused());
    EXPECT_EQ(player.time(), 0.0);
    EXPECT_EQ(player.frame(), 0);
    // Steps made while stopped must not move the clock, yet they count in the Recorder: 30 + 10 +
    // 60 = 100 for the first notice.
    r.Run(player, 10, kFrame);
    EXPECT_EQ(player.time(), 0.0) << Name(mode) << ": stopped stays at the start";
    player.Play();
    r.Run(player, 60, kFrame);
    EXPECT_EQ(r.loopPoints, std::vector<int>{100}) << Name(mode);
    player.Play();  // ended: from the start again
    EXPECT_TRUE(player.isPlaying());
    // One step after the restart the clock reads exactly one step, so nothing of the finished pass
    // is carried over.
    r.Run(player, 1, kFrame);
    EXPECT_NEAR(player.time(), kFrame, 1e-12) << Name(mode);
    if (mode == VideoMode::Synced) {
      EXPECT_EQ(player.image().frame, 0);
    }
    r.Run(player, 59, kFrame);
    EXPECT_EQ(r.loopPoints, (std::vector<int>{100, 160})) << Name(mode);
  }
}

TEST_F(VideoTest, PicturesFollowTheClockFrameByFrame) {
  SynthVideo spec;  // what colours.mp4 was made with
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  VideoPlayer player(VideoMode::Synced);
  player.SetClip(&clip);
  player.Play();
  std::vector<int64_t> shown;
  for (int i = 0; i < 60; ++i) {
    player.Advance(kFrame);
    const VideoImage& image = player.image();
    // Fatal checks, because Centre indexes the pixels without testing the size.
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 48);
    ASSERT_EQ(image.pixels.size(), 64u * 48u * 4u);
    EXPECT_EQ(image.frame, player.frame()) << "advance " << i + 1;
    // Steps outnumber frames six to one, so only changes are kept. The final list shows that no
    // frame was skipped, repeated or shown out of order.
    if (player.frameChanged()) shown.push_back(image.frame);
    ExpectNear(Centre(image), SynthColour(spec, image.frame, 32, 24), 6,
               "frame " + std::to_string(image.frame));
  }
  EXPECT_EQ(shown, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(VideoTest, AsyncPicturesArriveWithoutStallingAndMatchTheirFrame) {
  SynthVideo spec;
  VideoClip clip = VideoClip::Open(Path("colours.mkv"));
  VideoPlayer player(VideoMode::Async);
  player.SetClip(&clip);
  player.Play();
  std::vector<int64_t> shown;
  for (int i = 0; i < 60; ++i) {
    player.Advance(kFrame);
    // This mode doesn't wait for the decoder, so a step may bring no new picture and frames may be
    // missed. The test therefore checks order and colour but not how many pictures came.
    if (!player.frameChanged()) continue;
    const VideoImage& image = player.image();
    EXPECT_LE(image.frame, player.frame()) << "never a frame ahead of the clock";
    EXPECT_TRUE(shown.empty() || image.frame > shown.back());
    shown.push_back(image.frame);
    ExpectNear(Centre(image), SynthColour(spec, image.frame, 32, 24), 6,
               "frame " + std::to_string(image.frame));
  }
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(VideoTest, TopRowComesFirst) {
  // Must match the settings gradient.mkv was made with, or the expected colours belong to another
  // picture.
  SynthVideo spec{64, 48, 1, 10, SynthPattern::Gradient, "mpeg4"};
  VideoClip clip = VideoClip::Open(Path("gradient.mkv"));
  VideoPlayer player(VideoMode::Synced);
  player.SetClip(&clip);
  player.Play();
  // At 10 frames a second, 0.35 s lies in the middle of frame 3, away from rounding at either
  // edge.
  player.Advance(0.35);
  const VideoImage& image = player.image();
  ASSERT_EQ(image.frame, 3);
  auto at = [&](int x, int y) {
    size_t i = (size_t(y) * 64 + size_t(x)) * 4;
    return std::array<int, 4>{image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
  };
  // Corners blur a little through the chroma planes; the ramps stay far apart.
  const std::pair<int, int> points[] = {{2, 2}, {61, 2}, {2, 45}, {61, 45}, {32, 24}};
  // The points near the top and bottom are compared with their own rows, so a picture stored
  // bottom row first would fail.
  for (auto [x, y] : points)
    ExpectNear(at(x, y), SynthColour(spec, 3, x, y), 24,
               "(" + std::to_string(x) + "," + std::to_string(y) + ")");
}

TEST_F(VideoTest, ADecodeErrorMidwayShowsTheGoodFramesThenEnds) {
  VideoClip clip = VideoClip::Open(Path("damaged.avi"));
  ASSERT_TRUE(clip.ok()) << "the first frame is sound: " << clip.error();
  {
    LogCapture log;
    VideoPlayer player(VideoMode::Synced);
    Recorder r;
    r.Attach(player);
    player.SetClip(&clip);
    player.Play();
    // 23 steps make 0.383 s. Step 24 reaches 0.4 s, where the first zeroed frame is due.
    r.Run(player, 23, kFrame);  // frame 3 is due from 0.3 s to 0.4 s
    EXPECT_EQ(player.image().frame, 3);
    EXPECT_TRUE(r.errors.empty());
    r.Run(player, 100, kFrame);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.loopPoints, std::vector<int>{24}) << "the error comes when frame 4 is due";
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(log.Contains("damaged.avi"));
  }
  {  // the notices come once whichever way decoding keeps pace, and playback ends
    VideoPlayer player(VideoMode::Async);
    Recorder r;
    r.Attach(player);
    player.SetClip(&clip);
    player.Play();
    r.Run(player, 200, kFrame);
    EXPECT_EQ(r.loopPoints.size(), 1u);
    // The clock doesn't wait for the decoder here, so the clip may end before the error turns up;
    // none or one are both accepted.
    EXPECT_LE(r.errors.size(), 1u);
    EXPECT_FALSE(player.isPlaying());
  }
}

TEST_F(VideoTest, HandlersMayRestartThePlayerFromTheNotice) {
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  VideoPlayer player(VideoMode::Synced);
  Recorder r;
  r.Attach(player);
  int restarts = 0;
  // Replaces the handler that Attach installed, so it has to record the loop point itself. The
  // error handler stays.
  player.onLoopPointReached = [&](VideoPlayer& p) {
    r.loopPoints.push_back(r.advances);
    EXPECT_FALSE(p.isPlaying()) << "the player has stopped before it tells";
    // Only the first notice restarts the player. The second pass takes 60 steps of its own and
    // ends at 120, and the last 80 steps do nothing.
    if (restarts++ == 0) p.Play();
  };
  player.SetClip(&clip);
  player.Play();
  r.Run(player, 200, kFrame);
  EXPECT_EQ(r.loopPoints, (std::vector<int>{60, 120}));
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(VideoTest, AThrowingHandlerIsLoggedAndPlaybackGoesOn) {
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  LogCapture log;
  VideoPlayer player(VideoMode::Headless);
  player.onLoopPointReached = [](VideoPlayer&) { throw std::runtime_error("boom"); };
  player.SetClip(&clip);
  player.SetLooping(true);
  player.Play();
  for (int i = 0; i < 130; ++i) player.Advance(kFrame);
  // 130 steps pass the end twice, at 60 and 120, and each throw is logged. Looping goes on after
  // both.
  EXPECT_EQ(log.Count("boom"), 2);
  EXPECT_TRUE(player.isPlaying());
}

TEST_F(VideoTest, SetClipSwitchesClipsAndRewinds) {
  VideoClip first = VideoClip::Open(Path("colours.mp4"));
  VideoClip second = VideoClip::Open(Path("mjpeg.avi"));
  VideoPlayer player(VideoMode::Synced);
  Recorder r;
  r.Attach(player);
  player.SetClip(&first);
  player.Play();
  r.Run(player, 30, kFrame);
  player.SetClip(&second);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.time(), 0.0);
  // 15 frames at 10 a second last 1.5 s, or 90 steps. With the 30 spent on the first clip, which
  // never reached its end, the notice comes on 120.
  EXPECT_EQ(player.clip()->frameCount(), 15);
  player.Play();
  r.Run(player, 90, kFrame);
  EXPECT_EQ(r.loopPoints, std::vector<int>{120});
  EXPECT_EQ(player.image().frame, 14);
  // Taking the clip away also drops the last picture.
  player.SetClip(nullptr);
  EXPECT_EQ(player.clip(), nullptr);
  EXPECT_TRUE(player.image().pixels.empty());
}

// Whether the codec libraries are mapped into this process now.
bool CodecLibrariesMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libavcodec") != std::string::npos || line.find("video_codecs") != std::string::npos)
      return true;
  return false;
}

TEST_F(VideoTest, CodecLibrariesAreMappedOnlyWhileAClipIsOpen) {
  // The suite's clips were written through them: gone again once written (kept in a sanitizer build).
  EXPECT_FALSE(VideoCodecsLoaded());
  // Builds that keep the libraries for good have kVideoCodecsUnload false and expect them mapped
  // here. The check above still expects them to count as not loaded in either build.
  EXPECT_EQ(CodecLibrariesMapped(), !kVideoCodecsUnload);
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  ASSERT_TRUE(clip.ok()) << clip.error();
  EXPECT_EQ(CodecLibrariesMapped(), !kVideoCodecsUnload) << "kept after the clip's description was read";
  {
    VideoDecoder decoder;
    ASSERT_EQ(decoder.Open(Path("colours.mp4")), "");
    EXPECT_TRUE(VideoCodecsLoaded());
    EXPECT_TRUE(CodecLibrariesMapped());
    VideoDecoder second;  // a second reader shares the loaded module
    ASSERT_EQ(second.Open(Path("colours.mkv")), "");
    std::vector<uint8_t> pixels;
    double seconds = 0;
    // The first decoder must still work after the second has opened. Both close at the end of this
    // block, and only then may the module go.
    EXPECT_EQ(decoder.Next(pixels, seconds), VideoDecoder::Result::Frame);
  }
  EXPECT_FALSE(VideoCodecsLoaded());
  EXPECT_EQ(CodecLibrariesMapped(), !kVideoCodecsUnload);
  {
    VideoPlayer player(VideoMode::Synced);  // waits for each frame: the decoder is open once one shows
    player.SetClip(&clip);
    player.Play();
    player.Advance(kFrame);
    ASSERT_FALSE(player.image().pixels.empty());
    EXPECT_TRUE(CodecLibrariesMapped()) << "not there while the player decodes";
  }
  EXPECT_EQ(CodecLibrariesMapped(), !kVideoCodecsUnload);
  // Reopened later, it reads as before.
  VideoDecoder again;
  ASSERT_EQ(again.Open(Path("large.mp4")), "");
  EXPECT_EQ(again.info().width, 320);
}

TEST_F(VideoTest, HeadlessPlaybackDecodesNothing) {
  VideoClip clip = VideoClip::Open(Path("colours.mp4"));
  VideoPlayer player(VideoMode::Headless);
  player.SetClip(&clip);
  player.Play();
  for (int i = 0; i < 30; ++i) {
    player.Advance(kFrame);
    EXPECT_FALSE(player.frameChanged());
  }
  EXPECT_TRUE(player.image().pixels.empty());
  // 30 steps make 0.5 s, so the frame number follows the clock although nothing is decoded.
  EXPECT_EQ(player.frame(), 5);
}

TEST_F(VideoTest, DestroyingOrSwitchingWhileTheWorkerDecodesIsClean) {
  VideoClip large = VideoClip::Open(Path("large.mp4"));
  VideoClip small = VideoClip::Open(Path("colours.avi"));
  ASSERT_TRUE(large.ok()) << large.error();
  // The remainders mix the cases: odd rounds are Async, every third loops, every fifth stops and
  // restarts, and even rounds switch clips. Nothing in the loop is compared; a crash or a hang is
  // the failure to look for.
  for (int round = 0; round < 20; ++round) {
    auto player = std::make_unique<VideoPlayer>(round % 2 ? VideoMode::Async : VideoMode::Synced);
    player->SetClip(&large);
    player->SetLooping(round % 3 == 0);
    player->Play();
    // Every fourth round makes no step at all, so the player is switched or destroyed straight
    // after Play.
    for (int i = 0; i < round % 4; ++i) player->Advance(kFrame);
    if (round % 5 == 0) {
      player->Stop();
      player->Play();
    }
    if (round % 2 == 0) player->SetClip(&small);  // joins the first worker mid-decode
    // Needed after a switch, since SetClip leaves the player stopped and the worker should be busy
    // when the player is destroyed.
    player->Play();
    player.reset();
  }
}

TEST(FitVideoTest, StretchFillsAndFitInsideKeepsTheShape) {
  struct Case {
    VideoAspect aspect;
    int w, h;
    float tw, th;
    VideoRect want;
  };
  const Case cases[] = {
      {VideoAspect::Stretch, 64, 48, 100, 100, {0, 0, 100, 100}},
      {VideoAspect::FitInside, 200, 100, 100, 100, {0, 25, 100, 50}},
      {VideoAspect::FitInside, 100, 200, 100, 100, {25, 0, 50, 100}},
      {VideoAspect::FitInside, 0, 0, 80, 60, {0, 0, 80, 60}},
  };
  for (const Case& c : cases) {
    // A 200 x 100 picture in a 100 x 100 target is scaled by 0.5 to 100 x 50, and the spare 50 is
    // split into 25 above and below. A picture of size 0 x 0 has no shape to keep and gets the
    // whole target.
    VideoRect r = FitVideo(c.aspect, c.w, c.h, c.tw, c.th);
    EXPECT_FLOAT_EQ(r.x, c.want.x);
    EXPECT_FLOAT_EQ(r.y, c.want.y);
    EXPECT_FLOAT_EQ(r.width, c.want.width);
    EXPECT_FLOAT_EQ(r.height, c.want.height);
  }
}

TEST(SynthVideoTest, RefusesWhatItCannotWrite) {
  auto path = (fs::temp_directory_path() / ("synth_refused_" + std::to_string(::getpid()) + ".mp4")).string();
  // In turn an odd width, a length of zero and an unknown codec name.
  const SynthVideo bad[] = {
      {63, 48, 1, 10, SynthPattern::Colours, "mpeg4"},
      {64, 48, 0, 10, SynthPattern::Colours, "mpeg4"},
      {64, 48, 1, 10, SynthPattern::Colours, "no-such-codec"},
  };
  for (const SynthVideo& v : bad) {
    EXPECT_NE(WriteSynthVideo(path, v), "");
    // A refusal must leave no file behind, not even a partial one. This also lets the next case
    // use the same path.
    EXPECT_FALSE(fs::exists(path));
  }
  // The settings are the defaults used above, so only the unknown file extension can cause this
  // refusal.
  EXPECT_NE(WriteSynthVideo(path + ".unknown-container", {}), "");
}

}  // namespace
}  // namespace engine
