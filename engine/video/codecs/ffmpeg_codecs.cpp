// The video module: reading and writing clips with FFmpeg. Built apart from the engine and loaded when
// the first clip is opened or written; it calls nothing of the engine.
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/video/codec_module.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

using Result = VideoDecoder::Result;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Our messages carry the reasons; FFmpeg's own lines would only repeat them on stderr.
void QuietLibraryLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// An unset or zero rational gives 0, which the frame-rate fallbacks in Open test for; 1/25 gives
// 0.04.
double Seconds(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0; }

// Owns the FFmpeg objects of one open file. The pointers start null and the free functions accept
// null, so a half-built one can be dropped at any early return in Open.
struct Av {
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

  ~Av() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

// A null av_ means closed. Open builds a local Av and moves it in only after its last check, so a
// failed open leaves the reader closed with the reason in error_.
class FfmpegReader final : public VideoStreamReader {
 public:
  std::string Open(const std::string& path) override;
  bool isOpen() const override { return av_ != nullptr; }
  const VideoInfo& info() const override { return info_; }
  Result Next(std::vector<uint8_t>& pixels, double& seconds) override;
  bool Rewind() override;
  const std::string& error() const override { return error_; }

 private:
  Result Fail(std::string message);

  std::unique_ptr<Av> av_;
  VideoInfo info_;
  std::string path_;
  std::string error_;
};

// Marks the state finished as well, so later calls to Next repeat the error without decoding until
// Rewind or Open clears it.
Result FfmpegReader::Fail(std::string message) {
  error_ = std::move(message);
  if (av_) av_->finished = true;
  return Result::Error;
}

std::string FfmpegReader::Open(const std::string& path) {
  QuietLibraryLog();
  av_.reset();
  info_ = {};
  error_.clear();
  path_ = path;
  auto av = std::make_unique<Av>();

  int r = avformat_open_input(&av->format, path.c_str(), nullptr, nullptr);
  if (r < 0) return error_ = "cannot open: " + AvError(r);
  r = avformat_find_stream_info(av->format, nullptr);
  if (r < 0) return error_ = "cannot read stream info: " + AvError(r);

  const AVCodec* codec = nullptr;
  av->stream = av_find_best_stream(av->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  // Tested before the general negative check: the missing-decoder code is negative too and would
  // otherwise be reported as no video stream.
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
  r = avcodec_open2(av->codec, codec, nullptr);
  if (r < 0) return error_ = std::string("cannot open decoder ") + codec->name + ": " + AvError(r);

  info_.width = st->codecpar->width;
  info_.height = st->codecpar->height;
  if (info_.width <= 0 || info_.height <= 0) return error_ = "video stream has no picture size";

  av->timeBase = st->time_base;
  // A stream may begin at a nonzero timestamp, which Next subtracts: a start of 9000 in a 1/90000
  // base takes 0.1 s off each timestamp.
  av->startTs = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;

  info_.frameRate = Seconds(st->avg_frame_rate);
  if (info_.frameRate <= 0) info_.frameRate = Seconds(st->r_frame_rate);

  // The stream's own duration comes first, then the container's, then frame count over rate. A
  // duration of 128000 in a 1/12800 base gives 10 s.
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    info_.length = double(st->duration) * Seconds(st->time_base);
  else if (av->format->duration != AV_NOPTS_VALUE && av->format->duration > 0)
    info_.length = double(av->format->duration) / AV_TIME_BASE;
  if (info_.length <= 0 && st->nb_frames > 0 && info_.frameRate > 0)
    info_.length = double(st->nb_frames) / info_.frameRate;
  if (info_.length <= 0) return error_ = "unknown length";
  // With a count and a length but no rate, the rate follows from them: 250 frames over 10 s give
  // 25.
  if (info_.frameRate <= 0 && st->nb_frames > 0) info_.frameRate = double(st->nb_frames) / info_.length;
  if (info_.frameRate <= 0) return error_ = "unknown frame rate";

  // A stored count wins; otherwise 10.01 s at 30 fps is 300.3, rounded to 300. A clip too short
  // for one frame still counts as one.
  info_.frameCount = st->nb_frames > 0 ? st->nb_frames : std::llround(info_.length * info_.frameRate);
  if (info_.frameCount <= 0) info_.frameCount = 1;

  av_ = std::move(av);
  return {};
}

// Asks the decoder for a picture first and feeds it a packet only when it has none ready, so
// buffered pictures come out before more of the file is read.
Result FfmpegReader::Next(std::vector<uint8_t>& pixels, double& seconds) {
  if (!av_) return Fail(error_.empty() ? "not open" : error_);
  Av& av = *av_;
  // An empty error_ tells a normal end from a failure, so repeated calls give the same answer.
  if (av.finished) return error_.empty() ? Result::End : Result::Error;

  for (;;) {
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
    // The end of the file is not the end of the video: a null packet makes the decoder hand out
    // the frames it still holds, and the loop goes on until it answers EOF.
    if (r == AVERROR_EOF) {
      av.draining = true;
      r = avcodec_send_packet(av.codec, nullptr);
      if (r < 0 && r != AVERROR_EOF) return Fail("decode failed: " + AvError(r));
      continue;
    }
    if (r < 0) return Fail("read failed: " + AvError(r));
    if (av.packet->stream_index != av.stream) {
      av_packet_unref(av.packet);
      continue;
    }
    r = avcodec_send_packet(av.codec, av.packet);
    // The decoder keeps what it needs, so our reference is dropped before the result is checked
    // and no return path leaks it.
    av_packet_unref(av.packet);
    if (r < 0 && r != AVERROR(EAGAIN)) return Fail("decode failed: " + AvError(r));
  }

  AVFrame* f = av.frame;
  if (f->decode_error_flags != 0 || (f->flags & AV_FRAME_FLAG_CORRUPT)) {
    av_frame_unref(f);
    return Fail("damaged frame");
  }
  const int w = info_.width, h = info_.height;
  // The scaler is reused while the frame's size and format stay the same and rebuilt when they
  // change, so a stream that changes size midway still yields pictures of the size in info_.
  av.scaler = sws_getCachedContext(av.scaler, f->width, f->height, AVPixelFormat(f->format), w, h,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!av.scaler) {
    av_frame_unref(f);
    return Fail("cannot convert its pixel format");
  }
  pixels.resize(size_t(w) * size_t(h) * 4);
  uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
  int dstStride[4] = {w * 4, 0, 0, 0};
  int rows = sws_scale(av.scaler, f->data, f->linesize, 0, f->height, dst, dstStride);

  int64_t ts = f->best_effort_timestamp;
  // A timestamp 12800 past the start in a 1/12800 base gives 1 s. Without a timestamp, the fourth
  // frame since the rewind (decoded is 3) at 30 fps is placed at 0.1 s.
  seconds = ts != AV_NOPTS_VALUE ? double(ts - av.startTs) * Seconds(av.timeBase)
                                 : double(av.decoded) / info_.frameRate;
  if (seconds < 0) seconds = 0;
  ++av.decoded;
  av_frame_unref(f);
  if (rows <= 0) return Fail("cannot convert its pixel format");
  return Result::Frame;
}

bool FfmpegReader::Rewind() {
  if (!av_) return false;
  Av& av = *av_;
  if (av_seek_frame(av.format, av.stream, av.startTs, AVSEEK_FLAG_BACKWARD) >= 0) {
    // After a seek the decoder still holds data from the old position, and once drained it takes
    // no packets until it is flushed.
    avcodec_flush_buffers(av.codec);
    av.draining = false;
    av.finished = false;
    av.decoded = 0;
    error_.clear();
    return true;
  }
  // Some containers cannot seek; reading the file again from the top always can.
  std::string path = path_;
  // Open closes the current file first, so when this fails the reader is no longer open.
  return Open(path).empty();
}

// Writing.

struct Encoder {
  AVFormatContext* out = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  bool fileOpen = false;

  // Early returns in Write rely on this cleanup. The file must be closed before the context that
  // holds its pb is freed; the stream belongs to that context and goes with it.
  ~Encoder() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (out) {
      if (fileOpen) avio_closep(&out->pb);
      avformat_free_context(out);
    }
  }

  // Sends one frame (nullptr: the end) and writes every packet the encoder has ready.
  std::string Encode(AVFrame* f) {
    int r = avcodec_send_frame(codec, f);
    if (r < 0) return "encoding failed: " + AvError(r);
    for (;;) {
      r = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants another frame, EOF that it is empty after the null frame;
      // both end the loop normally.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return {};
      if (r < 0) return "encoding failed: " + AvError(r);
      if (packet->duration == 0) packet->duration = 1;  // one frame, in the codec's time base
      // The muxer may choose another time base when the header is written: a pts of 5 at 1/25
      // becomes 3000 at 1/15000. The duration is scaled here too, so it has to be set before.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      r = av_interleaved_write_frame(out, packet);
      if (r < 0) return "writing failed: " + AvError(r);
    }
  }
};

// Sets up the encoder, then writes header, frames and trailer in that order. `created` turns true
// once the file is opened, which tells WriteVideo whether a failure leaves something to remove.
std::string Write(const std::string& path, const SynthVideo& video, int64_t frames, const SynthPaint& paint,
                  bool& created) {
  // Formats such as YUV420P store colour at half the width and height, hence the even sizes.
  if (video.width <= 0 || video.height <= 0 || video.width % 2 || video.height % 2)
    return "width and height must be positive and even";
  // The negated comparisons also reject NaN, which a plain `<= 0` would let through.
  if (!(video.fps > 0) || !(video.seconds > 0)) return "seconds and fps must be positive";
  av_log_set_level(AV_LOG_QUIET);

  Encoder e;
  int r = avformat_alloc_output_context2(&e.out, nullptr, nullptr, path.c_str());
  if (r < 0 || !e.out) return "no container for " + path;
  const AVCodec* codec = avcodec_find_encoder_by_name(video.codec.c_str());
  if (!codec || codec->type != AVMEDIA_TYPE_VIDEO) return "no video encoder named " + video.codec;

  e.stream = avformat_new_stream(e.out, nullptr);
  e.codec = avcodec_alloc_context3(codec);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!e.stream || !e.codec || !e.frame || !e.packet) return "out of memory";

  AVRational rate = av_d2q(video.fps, 100000);
  AVCodecContext* c = e.codec;
  c->width = video.width;
  c->height = video.height;
  // One tick is one frame, so a frame's pts is simply its index: at 25 fps, frame 50 lands at 2 s.
  c->time_base = av_inv_q(rate);
  c->framerate = rate;
  c->gop_size = 12;
  c->max_b_frames = 0;
  c->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
  const bool qscale = codec->id == AV_CODEC_ID_MPEG4 || codec->id == AV_CODEC_ID_MJPEG ||
                      codec->id == AV_CODEC_ID_MPEG1VIDEO || codec->id == AV_CODEC_ID_MPEG2VIDEO;
  if (qscale) {
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * 2;  // near-lossless: tests compare colours
  }
  // Such containers keep the codec headers once, in the file's header, and the encoder has to know
  // that before it is opened.
  if (e.out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  r = avcodec_open2(c, codec, nullptr);
  if (r < 0) return "cannot open encoder " + video.codec + ": " + AvError(r);
  // Copied after opening, because the encoder fills in its header data only then.
  r = avcodec_parameters_from_context(e.stream->codecpar, c);
  if (r < 0) return "bad encoder parameters: " + AvError(r);
  e.stream->time_base = c->time_base;
  e.stream->avg_frame_rate = rate;

  if (!(e.out->oformat->flags & AVFMT_NOFILE)) {
    r = avio_open(&e.out->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (r < 0) return "cannot write " + path + ": " + AvError(r);
    e.fileOpen = created = true;
  }
  r = avformat_write_header(e.out, nullptr);
  if (r < 0) return "cannot write header: " + AvError(r);

  e.frame->format = c->pix_fmt;
  e.frame->width = c->width;
  e.frame->height = c->height;
  r = av_frame_get_buffer(e.frame, 0);
  if (r < 0) return "out of memory";
  e.scaler = sws_getContext(c->width, c->height, AV_PIX_FMT_RGB24, c->width, c->height, c->pix_fmt,
                            SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!e.scaler) return "cannot convert to the encoder's pixel format";

  std::vector<uint8_t> rgb(size_t(c->width) * size_t(c->height) * 3);
  for (int64_t i = 0; i < frames; ++i) {
    for (int y = 0; y < c->height; ++y)
      for (int x = 0; x < c->width; ++x) {
        auto colour = paint(i, x, y);
        // Rows are packed without padding: in a 640-wide picture, pixel (2, 1) starts at byte (640
        // + 2) * 3 = 1926.
        uint8_t* p = &rgb[(size_t(y) * size_t(c->width) + size_t(x)) * 3];
        p[0] = colour[0];
        p[1] = colour[1];
        p[2] = colour[2];
      }
    // The encoder may still refer to the previous picture's buffer; the frame then gets a new one,
    // so scaling into it cannot alter a picture already sent.
    r = av_frame_make_writable(e.frame);
    if (r < 0) return "out of memory";
    const uint8_t* src[4] = {rgb.data(), nullptr, nullptr, nullptr};
    int srcStride[4] = {c->width * 3, 0, 0, 0};
    sws_scale(e.scaler, src, srcStride, 0, c->height, e.frame->data, e.frame->linesize);
    e.frame->pts = i;
    if (qscale) e.frame->quality = c->global_quality;
    std::string error = e.Encode(e.frame);
    if (!error.empty()) return error;
  }
  // Flushes the packets the encoder still holds, which must reach the file before the trailer.
  std::string error = e.Encode(nullptr);
  if (!error.empty()) return error;
  r = av_write_trailer(e.out);
  if (r < 0) return "cannot finish " + path + ": " + AvError(r);
  return {};
}

std::string WriteVideo(const std::string& path, const SynthVideo& video, int64_t frames,
                       const SynthPaint& paint) {
  bool created = false;
  std::string error = Write(path, video, frames, paint, created);
  // By now Write has returned and its Encoder has closed the file.
  if (!error.empty() && created) std::remove(path.c_str());  // no half-written clip left behind
  return error;
}

// The caller owns the reader and must destroy it while the module is still held, as the
// destructor's code lives in the module.
VideoStreamReader* NewReader() { return new FfmpegReader(); }

}  // namespace

}  // namespace engine

extern "C" __attribute__((visibility("default"))) const engine::VideoCodecs* GameVideoCodecs() {
  // The table is static data of the module, so the returned pointer is good only while the module
  // stays mapped.
  static const engine::VideoCodecs codecs{engine::kVideoCodecsVersion, &engine::NewReader,
                                          &engine::WriteVideo};
  return &codecs;
}
