/*
 * Loads WAV and Ogg Vorbis sounds in two steps. Load checks the file and keeps only its path,
 * format and length; Decode opens the file again and returns the samples, so it first compares the
 * format with the one recorded. Failures are logged and come back as null or an empty optional.
 * ClipCache sits on top and shares one clip among all spellings of a path that normalize alike.
 */
#include "engine/audio/clip.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void LogFailure(const std::string& path, std::string_view reason) {
  LogError("audio: cannot load clip '" + path + "': " + std::string(reason));
}

std::string VorbisError(int code) {
  switch (code) {
    case OV_EREAD:
      return "read error";
    case OV_ENOTVORBIS:
      return "not a Vorbis stream";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADHEADER:
      return "bad Vorbis header";
    case OV_EFAULT:
      return "decoder fault";
    case OV_EBADLINK:
      return "damaged stream";
    default:
      return "decoder error " + std::to_string(code);
  }
}

// Opens an Ogg Vorbis file; closes it when the scope ends.
class VorbisFile {
 public:
  explicit VorbisFile(const std::string& path) { status_ = ov_fopen(path.c_str(), &file_); }
  ~VorbisFile() {
    // A failed open leaves nothing to clear, so only a status of 0 leads to ov_clear.
    if (status_ == 0) ov_clear(&file_);
  }
  // Two copies would clear the same decoder state twice.
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;
  int status() const { return status_; }
  OggVorbis_File* get() { return &file_; }

 private:
  OggVorbis_File file_{};
  int status_ = -1;
};

// The first link's format, or an error when chained links disagree (their samples could not share one
// buffer).
bool VorbisFormat(OggVorbis_File* vf, int& channels, int& frequency, std::string& error) {
  const long links = ov_streams(vf);
  for (long i = 0; i < links; ++i) {
    const vorbis_info* info = ov_info(vf, int(i));
    if (!info) {
      error = "missing stream info";
      return false;
    }
    if (i == 0) {
      channels = info->channels;
      frequency = int(info->rate);
    } else if (info->channels != channels || int(info->rate) != frequency) {
      error = "chained streams with different formats";
      return false;
    }
  }
  // With no links the loop never ran, and channels and frequency are still as the caller set them.
  if (links <= 0) {
    error = "no Vorbis stream";
    return false;
  }
  return true;
}

// Holds a whole WAV file in a buffer that SDL allocated and SDL must free. A null `data` means
// loading failed and `error` says why.
struct Wav {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 size = 0;
  std::string error;
  explicit Wav(const std::string& path) {
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &size)) {
      // Copied at once, because a later SDL call may overwrite the message.
      error = SDL_GetError();
      data = nullptr;
    }
  }
  ~Wav() {
    if (data) SDL_FreeWAV(data);
  }
  Wav(const Wav&) = delete;
  Wav& operator=(const Wav&) = delete;
  // Bytes for one sample of every channel: 16-bit stereo gives 16 / 8 * 2 = 4.
  int frameBytes() const { return int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels; }
};

}  // namespace

AudioClip::AudioClip(std::string path, std::string name, Kind kind, int64_t frames, int channels,
                     int frequency)
    : path_(std::move(path)),
      name_(std::move(name)),
      kind_(kind),
      frames_(frames),
      channels_(channels),
      frequency_(frequency) {}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
  std::error_code ec;
  // The error_code form does not throw; a missing file and a folder are both turned away here.
  if (!fs::is_regular_file(path, ec)) {
    LogFailure(path, "no such file");
    return nullptr;
  }
  // Twelve bytes cover "RIFF", a four-byte size and "WAVE" at offset 8. A shorter file fails the
  // read. The inner scope closes the stream before a decoder opens the file.
  std::array<char, 12> head{};
  {
    std::ifstream in(path, std::ios::binary);
    in.read(head.data(), head.size());
    if (!in) {
      LogFailure(path, "too short to be a sound file");
      return nullptr;
    }
  }
  const std::string name = fs::path(path).stem().string();

  // The content decides the decoder, not the extension.
  if (std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WAVE", 4) == 0) {
    // SDL reads all the samples just to learn their size; they are freed again on return.
    Wav wav(path);
    if (!wav.data) {
      LogFailure(path, wav.error);
      return nullptr;
    }
    if (wav.spec.channels <= 0 || wav.spec.freq <= 0 || wav.frameBytes() <= 0) {
      LogFailure(path, "bad format");
      return nullptr;
    }
    // Rounds down to whole frames: 1,003 bytes at 4 bytes a frame make 250.
    const int64_t frames = int64_t(wav.size) / wav.frameBytes();
    if (frames <= 0) {
      LogFailure(path, "no samples");
      return nullptr;
    }
    return std::make_shared<AudioClip>(path, name, Kind::Wav, frames, int(wav.spec.channels), wav.spec.freq);
  }
  if (std::memcmp(head.data(), "OggS", 4) == 0) {
    VorbisFile vf(path);
    if (vf.status() != 0) {
      LogFailure(path, VorbisError(vf.status()));
      return nullptr;
    }
    int channels = 0, frequency = 0;
    std::string error;
    if (!VorbisFormat(vf.get(), channels, frequency, error)) {
      LogFailure(path, error);
      return nullptr;
    }
    // -1 asks for the total over all chained links. A negative result is an error code, not a
    // length.
    const ogg_int64_t frames = ov_pcm_total(vf.get(), -1);
    if (frames < 0) {
      LogFailure(path, VorbisError(int(frames)));
      return nullptr;
    }
    if (frames == 0 || channels <= 0 || frequency <= 0) {
      LogFailure(path, "no samples");
      return nullptr;
    }
    return std::make_shared<AudioClip>(path, name, Kind::OggVorbis, int64_t(frames), channels, frequency);
  }
  LogFailure(path, "not a WAV or Ogg Vorbis file");
  return nullptr;
}

std::optional<Pcm> AudioClip::Decode() const {
  Pcm pcm;
  pcm.channels = channels_;
  pcm.frequency = frequency_;
  if (kind_ == Kind::Wav) {
    Wav wav(path_);
    if (!wav.data) {
      LogFailure(path_, wav.error);
      return std::nullopt;
    }
    // Callers rely on the channels and frequency recorded by Load. The length is not compared, so
    // the samples returned are those in the file now.
    if (wav.spec.channels != channels_ || wav.spec.freq != frequency_) {
      LogFailure(path_, "file changed since it was loaded");
      return std::nullopt;
    }
    // WAV samples keep the file's own format, while Vorbis always comes out as 16-bit, so users of
    // the result must look at this field.
    pcm.format = wav.spec.format;
    // Drops a partial frame at the end, so 1,003 bytes at 4 bytes a frame keep 1,000.
    const size_t whole = size_t(wav.size / Uint32(wav.frameBytes())) * size_t(wav.frameBytes());
    pcm.bytes.assign(wav.data, wav.data + whole);
    return pcm;
  }

  VorbisFile vf(path_);
  if (vf.status() != 0) {
    LogFailure(path_, VorbisError(vf.status()));
    return std::nullopt;
  }
  int channels = 0, frequency = 0;
  std::string error;
  if (!VorbisFormat(vf.get(), channels, frequency, error) || channels != channels_ ||
      frequency != frequency_) {
    LogFailure(path_, error.empty() ? "file changed since it was loaded" : error);
    return std::nullopt;
  }
  pcm.format = AUDIO_S16LSB;
  // Two bytes per sample: 48,000 stereo frames reserve 192,000 bytes. This only saves regrowth;
  // the loop decides the real size.
  pcm.bytes.reserve(size_t(frames_) * size_t(channels_) * 2);
  std::array<char, 16384> buffer{};
  for (;;) {
    int link = 0;
    // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples and must agree with
    // AUDIO_S16LSB above. A call may fill only part of the buffer, so reading goes on until it
    // returns 0.
    const long got = ov_read(vf.get(), buffer.data(), int(buffer.size()), 0, 2, 1, &link);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the data: play on past it
    if (got < 0) {
      LogFailure(path_, VorbisError(int(got)));
      return std::nullopt;
    }
    pcm.bytes.insert(pcm.bytes.end(), buffer.data(), buffer.data() + got);
  }
  const size_t frameBytes = size_t(channels_) * 2;
  pcm.bytes.resize(pcm.bytes.size() / frameBytes * frameBytes);
  return pcm;
}

std::shared_ptr<const AudioClip> ClipCache::Load(const std::string& path) {
  std::error_code ec;
  // "a/../b.wav" and "b.wav" become one key. Links are not followed, so two links to one file stay
  // separate clips. If no absolute path can be made, the path as given is the key.
  fs::path key = fs::absolute(path, ec);
  const std::string id = ec ? path : key.lexically_normal().string();
  // The cache shares ownership, so a clip lives at least as long as its entry, and the file is not
  // checked again.
  if (auto it = clips_.find(id); it != clips_.end()) return it->second;
  auto clip = AudioClip::Load(path);
  // Failures are not remembered: the file may appear later.
  if (clip) clips_.emplace(id, clip);
  return clip;
}

}  // namespace engine
