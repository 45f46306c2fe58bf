/*
 * Demuxes one file, decodes its best video stream and scales the frames to RGBA at a size fixed on
 * opening. Open builds the FFmpeg state and works out length, rate and frame count; Next then
 * feeds packets to the codec until a frame comes out. Once End or Error is reached the finished
 * flag holds that answer, with error_ telling the two apart, until Rewind or Open resets it.
 */
#include "engine/video/decoder.h"

#include <cmath>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Our messages carry the reasons; FFmpeg's own lines would only repeat them on stderr.
void QuietLibraryLog() {
  // The log level is global to the process, so it is set once even when several threads open
  // decoders.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Zero stands for "unknown" and also keeps a zero denominator out of the division; Open tests for
// it to pick its fallbacks.
double Seconds(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0; }

}  // namespace

struct VideoDecoder::Av {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  int64_t startTs = 0;
  AVRational timeBase{0, 1};
  int64_t decoded = 0;  // frames since the last rewind; stands in for missing timestamps
  bool draining = false;
  bool finished = false;  // End or Error was returned

  // These calls accept null pointers, so a state that Open abandoned halfway is released
  // correctly.
  ~Av() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Av to delete
// it.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const { return av_ != nullptr; }

VideoDecoder::Result VideoDecoder::Fail(std::string message) {
  error_ = std::move(message);
  if (av_) av_->finished = true;
  return Result::Error;
}

std::string VideoDecoder::Open(const std::string& path) {
  QuietLibraryLog();
  av_.reset();
  info_ = {};
  error_.clear();
  path_ = path;
  // Built locally and moved into av_ only at the end, so an early return frees the partial state
  // and leaves isOpen() false.
  auto av = std::make_unique<Av>();

  int r = avformat_open_input(&av->format, path.c_str(), nullptr, nullptr);
  if (r < 0) return error_ = "cannot open: " + AvError(r);
  r = avformat_find_stream_info(av->format, nullptr);
  if (r < 0) return error_ = "cannot read stream info: " + AvError(r);

  const AVCodec* codec = nullptr;
  av->stream = av_find_best_stream(av->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (av->stream == AVERROR_DECODER_NOT_FOUND || (av->stream >= 0 && !codec))
    return error_ = "no decoder for its video codec";
  if (av->stream < 0) return error_ = "no video stream";
  AVStream* st = av->format->streams[av->stream];

  av->codec = avcodec_alloc_context3(codec);
  av->packet = av_packet_alloc();
  av->frame = av_frame_alloc();
  if (!av->codec || !av->packet || !av->frame) return error_ = "out of memory";
  r = avcodec_parameters_to_context(av->codec, st->codecpar);
  if (r < 0) return error_ = "bad codec parameters: " + AvError(r);
  // A few threads: a screen may hold several players, each with its own decoder.
  av->codec->thread_count = 2;
  // The thread count has to be set before this call, which starts the codec's threads.
  r = avcodec_open2(av->codec, codec, nullptr);
  if (r < 0) return error_ = std::string("cannot open decoder ") + codec->name + ": " + AvError(r);

  info_.width = st->codecpar->width;
  info_.height = st->codecpar->height;
  if (info_.width <= 0 || info_.height <= 0) return error_ = "video stream has no picture size";

  av->timeBase = st->time_base;
  // Streams need not start at zero; Next subtracts this so that clip time does.
  av->startTs = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;

  info_.frameRate = Seconds(st->avg_frame_rate);
  if (info_.frameRate <= 0) info_.frameRate = Seconds(st->r_frame_rate);

  // The stream's own duration is preferred, then the container's, then frames divided by rate. A
  // duration of 900000 in units of 1/90000 gives 10 seconds.
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    info_.length = double(st->duration) * Seconds(st->time_base);
  else if (av->format->duration != AV_NOPTS_VALUE && av->format->duration > 0)
    info_.length = double(av->format->duration) / AV_TIME_BASE;
  if (info_.length <= 0 && st->nb_frames > 0 && info_.frameRate > 0)
    info_.length = double(st->nb_frames) / info_.frameRate;
  if (info_.length <= 0) return error_ = "unknown length";
  // Runs after the length is settled because it divides by it: 300 frames in 10 seconds give 30
  // per second.
  if (info_.frameRate <= 0 && st->nb_frames > 0) info_.frameRate = double(st->nb_frames) / info_.length;
  if (info_.frameRate <= 0) return error_ = "unknown frame rate";

  // Without a stored count it is estimated: 10 seconds at 29.97 give 299.7, rounded to 300. The
  // value can therefore differ from the number of frames Next delivers.
  info_.frameCount = st->nb_frames > 0 ? st->nb_frames : std::llround(info_.length * info_.frameRate);
  if (info_.frameCount <= 0) info_.frameCount = 1;

  av_ = std::move(av);
  return {};
}

VideoDecoder::Result VideoDecoder::Next(std::vector<uint8_t>& pixels, double& seconds) {
  if (!av_) return Fail(error_.empty() ? "not open" : error_);
  Av& av = *av_;
  if (av.finished) return error_.empty() ? Result::End : Result::Error;

  for (;;) {
    // Asks for a frame before sending anything, since one packet can yield several frames or none
    // yet; EAGAIN means the codec wants more input.
    int r = avcodec_receive_frame(av.codec, av.frame);
    if (r == 0) break;
    if (r == AVERROR_EOF) {
      av.finished = true;
      return Result::End;
    }
    if (r != AVERROR(EAGAIN)) return Fail("decode failed: " + AvError(r));
    if (av.draining) {  // a drained decoder must answer EOF; anything else is a broken stream
      av.finished = true;
      return Result::End;
    }
    r = av_read_frame(av.format, av.packet);
    if (r == AVERROR_EOF) {
      av.draining = true;
      // A null packet starts draining: frames the codec still holds come out on later passes,
      // followed by EOF.
      r = avcodec_send_packet(av.codec, nullptr);
      if (r < 0 && r != AVERROR_EOF) return Fail("decode failed: " + AvError(r));
      continue;
    }
    if (r < 0) return Fail("read failed: " + AvError(r));
    if (av.packet->stream_index != av.stream) {
      // Packets of other streams, such as sound, must be released before the next read reuses the
      // packet.
      av_packet_unref(av.packet);
      continue;
    }
    r = avcodec_send_packet(av.codec, av.packet);
    av_packet_unref(av.packet);
    if (r < 0 && r != AVERROR(EAGAIN)) return Fail("decode failed: " + AvError(r));
  }

  AVFrame* f = av.frame;
  if (f->decode_error_flags != 0 || (f->flags & AV_FRAME_FLAG_CORRUPT)) {
    av_frame_unref(f);
    return Fail("damaged frame");
  }
  const int w = info_.width, h = info_.height;
  // The context is reused until the frame's size or format changes. Output stays at the size from
  // Open, so a stream that changes resolution midway is scaled to fit the same buffer.
  av.scaler = sws_getCachedContext(av.scaler, f->width, f->height, AVPixelFormat(f->format), w, h,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!av.scaler) {
    av_frame_unref(f);
    return Fail("cannot convert its pixel format");
  }
  pixels.resize(size_t(w) * size_t(h) * 4);
  uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
  // Rows are packed without padding: at 640 by 360 a row takes 2560 bytes and the picture 921600.
  int dstStride[4] = {w * 4, 0, 0, 0};
  int rows = sws_scale(av.scaler, f->data, f->linesize, 0, f->height, dst, dstStride);

  int64_t ts = f->best_effort_timestamp;
  // With a start of 9000 and a time base of 1/90000, timestamp 99000 is 1 second. Without a
  // timestamp, the frame after 45 decoded ones at 30 per second gets 1.5.
  seconds = ts != AV_NOPTS_VALUE ? double(ts - av.startTs) * Seconds(av.timeBase)
                                 : double(av.decoded) / info_.frameRate;
  if (seconds < 0) seconds = 0;
  ++av.decoded;
  av_frame_unref(f);
  // Checked after the unref so that the frame is released on failure too.
  if (rows <= 0) return Fail("cannot convert its pixel format");
  return Result::Frame;
}

bool VideoDecoder::Rewind() {
  if (!av_) return false;
  Av& av = *av_;
  if (av_seek_frame(av.format, av.stream, av.startTs, AVSEEK_FLAG_BACKWARD) >= 0) {
    // Drops frames buffered from the old position and ends draining; without it, a codec that had
    // reached EOF would go on answering EOF.
    avcodec_flush_buffers(av.codec);
    av.draining = false;
    av.finished = false;
    av.decoded = 0;
    // A leftover message would make the next End be reported as Error on repeated calls.
    error_.clear();
    return true;
  }
  // Some containers cannot seek; reading the file again from the top always can.
  std::string path = path_;
  // Open discards the current state, so av must not be used after this; on failure the decoder is
  // left closed and Next returns Error.
  return Open(path).empty();
}

}  // namespace engine
