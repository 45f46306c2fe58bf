// Video decoding throughput on a 640x360 clip: time per iteration is ns per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/video/clip.h"
#include "engine/video/decoder.h"
#include "engine/video/player.h"
#include "engine/video/synth.h"

namespace {

namespace fs = std::filesystem;

// A 2 s, 30 fps gradient clip, written once and removed at exit.
struct Media {
  std::string path;
  std::string error;
  Media() {
    path = (fs::temp_directory_path() / ("video_bench_" + std::to_string(::getpid()) + ".mp4")).string();
    error = engine::WriteSynthVideo(path, {640, 360, 2, 30, engine::SynthPattern::Gradient, "mpeg4"});
  }
  ~Media() {
    std::error_code ec;
    fs::remove(path, ec);
  }
};

const Media& Clip() {
  static Media media;
  return media;
}

// Decode one frame and convert it to RGBA, on the calling thread; wraps to the start at the end.
void BM_DecodeAndConvert(benchmark::State& state) {
  const Media& media = Clip();
  if (!media.error.empty()) return state.SkipWithError(media.error.c_str());
  engine::VideoDecoder decoder;
  std::string error = decoder.Open(media.path);
  if (!error.empty()) return state.SkipWithError(error.c_str());
  std::vector<uint8_t> pixels;
  double seconds = 0;
  for (auto _ : state) {
    auto r = decoder.Next(pixels, seconds);
    if (r == engine::VideoDecoder::Result::End) {
      decoder.Rewind();
      r = decoder.Next(pixels, seconds);
    }
    if (r != engine::VideoDecoder::Result::Frame) return state.SkipWithError(decoder.error().c_str());
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * int64_t(pixels.size()));
}
BENCHMARK(BM_DecodeAndConvert)->Unit(benchmark::kNanosecond)->UseRealTime();

// The player's path: worker thread, queue and hand-over, one new frame per Advance (looping).
void BM_PlayerFramePerAdvance(benchmark::State& state) {
  const Media& media = Clip();
  if (!media.error.empty()) return state.SkipWithError(media.error.c_str());
  engine::VideoClip clip = engine::VideoClip::Open(media.path);
  if (!clip.ok()) return state.SkipWithError(clip.error().c_str());
  engine::VideoPlayer player(engine::VideoMode::Synced);
  player.SetClip(&clip);
  player.SetLooping(true);
  player.Play();
  const double dt = 1.0 / clip.frameRate();
  int64_t changed = 0;
  for (auto _ : state) {
    player.Advance(dt);
    changed += player.frameChanged();
    benchmark::DoNotOptimize(player.image().pixels.data());
  }
  state.SetItemsProcessed(changed);
}
BENCHMARK(BM_PlayerFramePerAdvance)->Unit(benchmark::kNanosecond)->UseRealTime();

}  // namespace
