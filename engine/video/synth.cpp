#include "engine/video/synth.h"

#include <cmath>
#include <cstdio>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

// Far enough from black and white that a round trip through YUV keeps them apart.
constexpr std::array<std::array<uint8_t, 3>, 8> kPalette{{
    {220, 40, 40},
    {40, 200, 40},
    {40, 40, 220},
    {220, 220, 40},
    {40, 210, 210},
    {210, 40, 210},
    {230, 230, 230},
    {30, 30, 30},
}};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct Encoder {
  AVFormatContext* out = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  bool fileOpen = false;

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
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return {};
      if (r < 0) return "encoding failed: " + AvError(r);
      if (packet->duration == 0) packet->duration = 1;  // one frame, in the codec's time base
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      r = av_interleaved_write_frame(out, packet);
      if (r < 0) return "writing failed: " + AvError(r);
    }
  }
};

}  // namespace

int64_t SynthFrameCount(const SynthVideo& video) {
  auto n = std::llround(video.seconds * video.fps);
  return n < 1 ? 1 : n;
}

std::array<uint8_t, 3> SynthColour(const SynthVideo& video, int64_t frame, int x, int y) {
  const auto& base = kPalette[size_t(frame % int64_t(kPalette.size()))];
  if (video.pattern == SynthPattern::Colours) return base;
  auto ramp = [](int v, int size) { return uint8_t(size > 1 ? v * 255 / (size - 1) : 0); };
  return {ramp(x, video.width), ramp(y, video.height), base[2]};
}

namespace {

std::string Write(const std::string& path, const SynthVideo& video, const SynthPaint& paint, bool& created) {
  if (video.width <= 0 || video.height <= 0 || video.width % 2 || video.height % 2)
    return "width and height must be positive and even";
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
  if (e.out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  r = avcodec_open2(c, codec, nullptr);
  if (r < 0) return "cannot open encoder " + video.codec + ": " + AvError(r);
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
  const int64_t frames = SynthFrameCount(video);
  for (int64_t i = 0; i < frames; ++i) {
    for (int y = 0; y < c->height; ++y)
      for (int x = 0; x < c->width; ++x) {
        auto colour = paint ? paint(i, x, y) : SynthColour(video, i, x, y);
        uint8_t* p = &rgb[(size_t(y) * size_t(c->width) + size_t(x)) * 3];
        p[0] = colour[0];
        p[1] = colour[1];
        p[2] = colour[2];
      }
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
  std::string error = e.Encode(nullptr);
  if (!error.empty()) return error;
  r = av_write_trailer(e.out);
  if (r < 0) return "cannot finish " + path + ": " + AvError(r);
  return {};
}

}  // namespace

std::string WriteSynthVideo(const std::string& path, const SynthVideo& video) {
  return WriteSynthVideo(path, video, SynthPaint());
}

std::string WriteSynthVideo(const std::string& path, const SynthVideo& video, const SynthPaint& paint) {
  bool created = false;
  std::string error = Write(path, video, paint, created);
  if (!error.empty() && created) std::remove(path.c_str());  // no half-written clip left behind
  return error;
}

}  // namespace engine
