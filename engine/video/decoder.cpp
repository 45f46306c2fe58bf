/*
 * Forwards opening, reading and rewinding to a reader made by the video module, which the first
 * open loads and later opens reuse. After each of these calls the reader's info and error are
 * copied here for the inline getters.
 */
#include "engine/video/decoder.h"

#include "engine/video/codec_module.h"

namespace engine {

VideoDecoder::VideoDecoder() = default;
// Defined here because unique_ptr needs the reader's complete type to delete it, and the header
// only declares that type.
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const { return reader_ && reader_->isOpen(); }

void VideoDecoder::Mirror() {
  info_ = reader_->info();
  error_ = reader_->error();
}

std::string VideoDecoder::Open(const std::string& path) {
  info_ = {};
  error_.clear();
  if (!reader_) {
    std::string why;
    codecs_ = HoldVideoCodecs(&why);
    if (!codecs_) return error_ = "no video support: " + why;
    reader_.reset(codecs_->newReader());
  }
  std::string result = reader_->Open(path);
  Mirror();
  return result;
}

VideoDecoder::Result VideoDecoder::Next(std::vector<uint8_t>& pixels, double& seconds) {
  if (!reader_) {
    if (error_.empty()) error_ = "not open";
    return Result::Error;
  }
  Result r = reader_->Next(pixels, seconds);
  Mirror();
  return r;
}

bool VideoDecoder::Rewind() {
  if (!reader_ || !reader_->isOpen()) return false;
  bool ok = reader_->Rewind();
  Mirror();
  return ok;
}

}  // namespace engine
