// sound_player.cpp -- WAV loading, conversion and mixing in the SDL audio callback.
#include "sdl/sound_player.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "runtime/regular_file.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr Uint16 kBufferFrames = 1024;  // about 23 ms: a cue starts without a noticeable lag
constexpr size_t kVoicesReserved = 16;

// ALSA reports every failed look for a sound card on standard error, eight
// lines on a machine without one, from inside SDL's attempt to open it.
// The game says it once in its own words instead.
extern "C" void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Hands ALSA the quiet handler when the library is there (SDL loads the
// same one by its name). Our handle stays open for the process, so that the
// library, and the handler with it, outlive SDL's closing and reopening it.
void quietenAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(ErrorHandler);
  auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&quietAlsaError);
}

}  // namespace

SoundPlayer::~SoundPlayer() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundPlayer::openDevice() {
  if (device_) return true;
  if (openFailed_) return false;
  quietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    noDevice();
    return false;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &SoundPlayer::mix;
  want.userdata = this;
  // No changes allowed: SDL converts to this format, so mixing is always signed 16-bit.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
  if (!device_) {
    noDevice();
    return false;
  }
  // Room for many cues at once, so that starting one never grows the list
  // (nor allocates) while the audio thread waits on the lock.
  voices_.reserve(kVoicesReserved);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SoundPlayer::noDevice() {
  openFailed_ = true;
  std::fputs("tolvane: no audio device: sound off\n", stderr);
}

const SoundPlayer::Cue* SoundPlayer::loadCue(const std::string& path) {
  auto found = cues_.find(path);
  if (found != cues_.end()) return found->second.get();
  auto cue = std::make_unique<Cue>();
  SDL_AudioSpec fileSpec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  // A cue that is no regular file (a FIFO would block the game thread) is
  // refused and stays silent, as a missing one does.
  std::FILE* file = openRegularFile(path);
  SDL_RWops* stream = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
  if (file && !stream) std::fclose(file);
  if (stream && SDL_LoadWAV_RW(stream, 1, &fileSpec, &data, &length)) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, fileSpec.format, fileSpec.channels, fileSpec.freq, spec_.format,
                          spec_.channels, spec_.freq) >= 0) {
      // A whole number of device frames, so a cue never ends mid-sample.
      int frame = SDL_AUDIO_BITSIZE(fileSpec.format) / 8 * fileSpec.channels;
      cvt.len = static_cast<int>(length) / frame * frame;
      std::vector<Uint8> work(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult));
      if (cvt.len > 0) {
        std::memcpy(work.data(), data, static_cast<size_t>(cvt.len));
        cvt.buf = work.data();
        if (SDL_ConvertAudio(&cvt) == 0) {
          work.resize(static_cast<size_t>(cvt.len_cvt));
          cue->samples = std::move(work);
        }
      }
    }
    SDL_FreeWAV(data);
  }
  const Cue* kept = cue.get();
  cues_.emplace(path, std::move(cue));
  return kept;
}

bool SoundPlayer::play(const std::string& path) {
  if (!openDevice()) return false;
  const Cue* cue = loadCue(path);
  if (cue->samples.empty()) return true;
  SDL_LockAudioDevice(device_);
  voices_.push_back(Voice{cue, 0});
  SDL_UnlockAudioDevice(device_);
  return true;
}

int SoundPlayer::playingCount() {
  if (!device_) return 0;
  SDL_LockAudioDevice(device_);
  int count = static_cast<int>(voices_.size());
  SDL_UnlockAudioDevice(device_);
  return count;
}

int64_t SoundPlayer::mixCount() {
  if (!device_) return 0;
  SDL_LockAudioDevice(device_);
  int64_t count = mixes_;
  SDL_UnlockAudioDevice(device_);
  return count;
}

void SoundPlayer::mix(void* self, Uint8* stream, int length) {
  SoundPlayer* player = static_cast<SoundPlayer*>(self);
  std::memset(stream, 0, static_cast<size_t>(length));  // silence in signed 16-bit
  std::vector<Voice>& voices = player->voices_;
  size_t kept = 0;
  for (size_t i = 0; i < voices.size(); i++) {
    Voice v = voices[i];
    size_t left = v.cue->samples.size() - v.position;
    size_t n = left < static_cast<size_t>(length) ? left : static_cast<size_t>(length);
    SDL_MixAudioFormat(stream, v.cue->samples.data() + v.position, player->spec_.format,
                       static_cast<Uint32>(n), SDL_MIX_MAXVOLUME);
    v.position += n;
    if (v.position < v.cue->samples.size()) voices[kept++] = v;
  }
  voices.resize(kept);
  player->mixes_++;
}
