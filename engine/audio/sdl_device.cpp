#include "engine/audio/sdl_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"

namespace engine {
namespace {

// SDL_mixer has one global output.
bool g_open = false;

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

std::string SdlError() { return SDL_GetError(); }

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice(int frequency, Uint16 format, int channels)
      : frequency_(frequency), format_(format), channels_(channels) {}
  ~SdlAudioDevice() override {
    Shutdown();
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
  }
  const char* name() const override { return "sdl"; }

 protected:
  void OnStart(Sound& s) override {
    s.handle = -1;
    Mix_Chunk* chunk = ChunkFor(s.clip);
    if (!chunk) return;  // undecodable: the clock still runs, silently
    const int ch = AcquireChannel();
    if (ch < 0) return;
    Mix_Volume(ch, Volume(s.gain));
    // Channels are reused: every start sets its balance, centre included (which clears the effect).
    Mix_SetPanning(ch, Balance(s.pan), Balance(-s.pan));  // left, right
    if (Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0) < 0) {
      LogWarning("audio: cannot play '" + s.clip->name() + "': " + SdlError());
      free_.push_back(ch);
      return;
    }
    Mix_Resume(ch);
    loops_[size_t(ch)] = s.loop;
    s.handle = ch;
  }
  void OnHalt(Sound& s) override {
    if (s.handle < 0) return;
    Mix_HaltChannel(s.handle);
    free_.push_back(s.handle);
    s.handle = -1;
  }
  void OnPause(Sound& s) override {
    if (s.handle < 0) return;
    if (s.paused)
      Mix_Pause(s.handle);
    else
      Mix_Resume(s.handle);
  }
  void OnGain(Sound& s) override {
    if (s.handle >= 0) Mix_Volume(s.handle, Volume(s.gain));
  }
  // Looping was switched on after a single-pass start: the channel has run out, so start it over looping.
  // (Switching it off needs nothing here: the clock halts the channel at the clip's end.)
  void OnWrapped(Sound& s) override {
    if (s.handle < 0 || loops_[size_t(s.handle)]) return;
    Mix_Chunk* chunk = ChunkFor(s.clip);
    if (chunk && Mix_PlayChannel(s.handle, chunk, -1) >= 0) loops_[size_t(s.handle)] = true;
  }

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
  };
  // The clip's samples in the output format; the chunk points into `bytes`.
  struct Entry {
    std::weak_ptr<const AudioClip> clip;
    std::vector<Uint8> bytes;
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
  };

  static int Volume(float gain) { return int(std::lround(double(gain) * MIX_MAX_VOLUME)); }
  // One speaker's level for a pan toward the other one: full at the centre, silent at the far side.
  static Uint8 Balance(float towardOther) {
    return Uint8(std::lround(255.0 * std::clamp(1.0 - double(towardOther), 0.0, 1.0)));
  }

  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) {
      if (!it->second.clip.expired()) return it->second.chunk.get();
      chunks_.erase(it);  // an old clip at a reused address
    }
    // Forget clips nobody holds any more; a playing sound holds its clip, so none of these is sounding.
    std::erase_if(chunks_, [](const auto& kv) { return kv.second.clip.expired(); });

    Entry& e = chunks_[clip.get()];  // a failed decode is remembered as an empty chunk
    e.clip = clip;
    auto pcm = clip->Decode();
    if (!pcm) return nullptr;
    SDL_AudioStream* stream = SDL_NewAudioStream(pcm->format, Uint8(pcm->channels), pcm->frequency, format_,
                                                 Uint8(channels_), frequency_);
    if (!stream) {
      LogWarning("audio: cannot convert '" + clip->path() + "': " + SdlError());
      return nullptr;
    }
    bool ok = SDL_AudioStreamPut(stream, pcm->bytes.data(), int(pcm->bytes.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
      e.bytes.resize(size_t(SDL_AudioStreamAvailable(stream)));
      const int got = SDL_AudioStreamGet(stream, e.bytes.data(), int(e.bytes.size()));
      ok = got >= 0;
      if (ok) e.bytes.resize(size_t(got));
    }
    SDL_FreeAudioStream(stream);
    if (!ok || e.bytes.empty()) {
      LogWarning("audio: cannot convert '" + clip->path() + "': " + SdlError());
      e.bytes.clear();
      return nullptr;
    }
    e.chunk.reset(Mix_QuickLoad_RAW(e.bytes.data(), Uint32(e.bytes.size())));
    if (!e.chunk) LogWarning("audio: cannot load '" + clip->path() + "' for output: " + SdlError());
    return e.chunk.get();
  }

  int AcquireChannel() {
    if (free_.empty()) {
      const int have = int(loops_.size());
      if (have >= kMaxChannels) {
        if (!warnedFull_) LogWarning("audio: all output channels busy; further sounds are silent");
        warnedFull_ = true;
        return -1;
      }
      const int want = have == 0 ? kFirstChannels : std::min(have * 2, kMaxChannels);
      const int got = Mix_AllocateChannels(want);
      for (int c = got - 1; c >= have; --c) free_.push_back(c);
      loops_.resize(size_t(std::max(got, have)), false);
      if (free_.empty()) return -1;
    }
    const int ch = free_.back();
    free_.pop_back();
    return ch;
  }

  int frequency_;
  Uint16 format_;
  int channels_;
  std::map<const AudioClip*, Entry> chunks_;
  std::vector<int> free_;
  std::vector<bool> loops_;  // per channel: started looping
  bool warnedFull_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
  if (g_open) {
    LogError("audio: an output device is already open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning("audio: no audio output: " + SdlError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    LogWarning("audio: cannot open audio output: " + std::string(Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(0);  // channels are grown on demand and handed out by the device
  g_open = true;
  LogInfo("audio: output open (" + std::to_string(frequency) + " Hz, " + std::to_string(channels) +
          " channels)");
  return std::make_unique<SdlAudioDevice>(frequency, format, channels);
}

}  // namespace engine
