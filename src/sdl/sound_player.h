// sound_player.h -- plays the game's sound cues through SDL audio, mixed so that one cue never cuts off another.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SoundPlayer {
 public:
  SoundPlayer() = default;
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  ~SoundPlayer();

  // Starts the WAV file at path and returns at once; it sounds together with
  // any cue still playing. Each file is loaded (and converted to the device's
  // format) once and kept. A missing or unreadable file plays nothing and
  // still returns true; false only when no audio device can be opened. The
  // device is opened on the first call. Called on the game thread.
  bool play(const std::string& path);

  // Cues still sounding (for tests).
  int playingCount();
  // Mixes the audio thread has finished (for tests): one that ends after a
  // call to play has mixed its cue.
  int64_t mixCount();

 private:
  struct Cue {
    std::vector<Uint8> samples;  // in the device's format; empty for a file that would not load
  };
  struct Voice {
    const Cue* cue;
    size_t position;  // bytes of the cue already mixed
  };

  // Opens the device once; when there is none, says so in one line on
  // standard error (ALSA's own complaints are kept quiet) and never tries again.
  bool openDevice();
  void noDevice();
  const Cue* loadCue(const std::string& path);
  // SDL's audio thread: mixes every voice into the stream and drops the finished ones.
  static void mix(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  bool openFailed_ = false;
  bool subsystemStarted_ = false;
  // Cues are never dropped while the device is open, so voices may point at them.
  std::map<std::string, std::unique_ptr<Cue>> cues_;
  std::vector<Voice> voices_;  // guarded by SDL_LockAudioDevice
  int64_t mixes_ = 0;          // guarded by SDL_LockAudioDevice
};
