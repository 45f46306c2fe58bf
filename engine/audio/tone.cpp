/*
 * Generates a tone sample by sample and writes it as WAV or Ogg Vorbis. Both writers first call
 * Frames, which checks the settings and fixes the length, then ask Sample for each frame by its
 * number. The whole file is built in memory and written in one go by WriteAll. Sample and Noise
 * keep no state between calls, so frames can be computed in chunks with the same result.
 */
#include "engine/audio/tone.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// The result is false every time, so a caller can log and return in one statement; Frames uses the
// comma operator to return 0 instead.
bool Fail(const std::string& path, std::string_view reason) {
  LogError("audio: cannot write tone '" + path + "': " + std::string(reason));
  return false;
}

// Frame count, or 0 when the tone cannot be made.
int64_t Frames(const std::string& path, const Tone& t) {
  // Written as !(x > 0) so that NaN is refused too. The one-hour limit, with the rate and channel
  // limits below, keeps the WAV data size within 32 bits: 3600 x 192000 x 2 channels x 2 bytes is
  // 2,764,800,000.
  if (!(t.seconds > 0) || !std::isfinite(t.seconds) || t.seconds > 3600) return Fail(path, "bad length"), 0;
  if (t.frequency < 8000 || t.frequency > 192000) return Fail(path, "bad sample rate"), 0;
  if (t.channels != 1 && t.channels != 2) return Fail(path, "channels must be 1 or 2"), 0;
  if (!(t.pitch > 0) || !std::isfinite(t.pitch)) return Fail(path, "bad pitch"), 0;
  const auto frames = int64_t(std::llround(t.seconds * t.frequency));
  // A positive length can still round to nothing: 0.00001 s at 44100 is 0.441 frames.
  if (frames < 1) return Fail(path, "shorter than one sample"), 0;
  return frames;
}

// White noise in -1..1 from the frame number and a seed alone, so a generated file is the same on every run.
double Noise(int64_t i, uint64_t seed) {
  // Multiplying and folding high bits into low ones scatters neighbouring frame numbers; unsigned
  // overflow wraps by definition, so the result is the same on every platform.
  uint64_t x = uint64_t(i) * 0x9e3779b97f4a7c15ull + seed;
  x ^= x >> 31;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  // The top 53 bits fit a double exactly. Dividing by 2^53 gives 0 up to but not including 1,
  // which is then stretched to -1..1.
  return double(x >> 11) / double(1ull << 53) * 2.0 - 1.0;
}

// The beep at frame i, with 5 ms ramps at both ends so it starts and stops without a click.
float Sample(const Tone& t, int64_t frames, int64_t i) {
  // At 44100 the ramp is 220.5 frames. A tone shorter than two ramps uses half its length, so the
  // rise and fall meet in the middle, and the minimum of 1 keeps the division below off tiny
  // values.
  const double ramp = std::max(1.0, std::min(0.005 * t.frequency, frames / 2.0));
  // Distance to the nearer end, which is 0 at the first and last frame, so both are silent.
  const double edge = std::min(double(i), double(frames - 1 - i));
  const double envelope = std::min(1.0, edge / ramp);
  const double amplitude = std::clamp(double(t.amplitude), 0.0, 1.0);
  const double seconds = double(i) / t.frequency;
  const double fall = t.decay > 0 ? std::exp(-t.decay * seconds) : 1.0;
  const double noise = std::clamp(double(t.noise), 0.0, 1.0);
  // The phase comes from the frame number rather than a running sum, so rounding errors don't
  // build up over a long tone.
  const double sine = std::sin(2 * std::numbers::pi * t.pitch * double(i) / t.frequency);
  // The two shares add up to 1, so the mix stays within -1..1. The seed comes from the pitch, so
  // tones of different pitch generally get different noise.
  const double mixed = noise > 0 ? (1 - noise) * sine + noise * Noise(i, uint64_t(t.pitch * 1000)) : sine;
  return float(amplitude * envelope * fall * mixed);
}

void Put16(std::vector<char>& out, uint16_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char(v >> 8));
}
void Put32(std::vector<char>& out, uint32_t v) {
  Put16(out, uint16_t(v & 0xffff));
  Put16(out, uint16_t(v >> 16));
}

bool WriteAll(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes the buffer, so a failure there still shows in good(); a failed open is caught
  // by the same test.
  out.close();
  return out.good() || Fail(path, "write failed");
}

}  // namespace

bool WriteToneWav(const std::string& path, const Tone& tone) {
  const int64_t frames = Frames(path, tone);
  if (frames == 0) return false;
  const uint32_t data = uint32_t(frames * tone.channels * 2);
  std::vector<char> out;
  out.reserve(44 + data);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows this field: the 44 header bytes less the first 8, plus the
  // samples.
  Put32(out, 36 + data);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // integer PCM
  Put16(out, uint16_t(tone.channels));
  Put32(out, uint32_t(tone.frequency));
  Put32(out, uint32_t(tone.frequency * tone.channels * 2));
  Put16(out, uint16_t(tone.channels * 2));
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, data);
  for (int64_t i = 0; i < frames; ++i) {
    // Scaling by 32767 maps both -1 and 1 into the 16-bit range, so the cast can't overflow.
    const auto v = int16_t(std::lround(Sample(tone, frames, i) * 32767));
    for (int c = 0; c < tone.channels; ++c) Put16(out, uint16_t(v));
  }
  return WriteAll(path, out);
}

bool WriteToneOgg(const std::string& path, const Tone& tone) {
  const int64_t frames = Frames(path, tone);
  if (frames == 0) return false;

  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, tone.channels, tone.frequency, 0.4f) != 0) {
    vorbis_info_clear(&info);
    return Fail(path, "the encoder refused the format");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x70e5);  // fixed serial: the same tone gives the same file

  std::vector<char> out;
  // Copies the page at once, because its pointers refer to memory of the stream that later calls
  // may reuse.
  auto take = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet head, commentHead, codeHead;
  vorbis_analysis_headerout(&dsp, &comment, &head, &commentHead, &codeHead);
  ogg_stream_packetin(&stream, &head);
  ogg_stream_packetin(&stream, &commentHead);
  ogg_stream_packetin(&stream, &codeHead);
  // Flushing closes the header pages, so the first audio packet begins a new page as Ogg Vorbis
  // requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) take(page);

  // A tone of 22050 frames goes in as five chunks of 4096 and one of 1570; one more round then
  // finds n at 0 and signals the end.
  constexpr int64_t kStep = 4096;
  int64_t done = 0;
  bool ended = false;
  while (!ended) {
    const int64_t n = std::min(kStep, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, int(n));
      for (int64_t i = 0; i < n; ++i) {
        const float v = Sample(tone, frames, done + i);
        for (int c = 0; c < tone.channels; ++c) buffer[c][i] = v;
      }
      vorbis_analysis_wrote(&dsp, int(n));
      done += n;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
      ended = true;
    }
    // The encoder holds samples back until it has a full block, so a chunk may yield no block or
    // several. All that are ready are drained each round, including the last ones released by the
    // end signal.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) take(page);
      }
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) take(page);

  // Taken down in reverse order of setup: the block and the encoder state refer to info, so info
  // goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return WriteAll(path, out);
}

}  // namespace engine
