// sdl_device.h -- the device of the windowed game: SDL's clock and audio, and repaints handed to the window thread.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "runtime/device.h"
#include "session/frame_source.h"
#include "sdl/present_buffer.h"
#include "sdl/sound_player.h"

class SdlDevice : public Device {
 public:
  // presentEvent: the SDL user event type the window thread presents on.
  SdlDevice(bool pocketPC, Uint32 presentEvent) : pocketPC_(pocketPC), presentEvent_(presentEvent) {}

  // Set before the game thread starts.
  void setFrameSource(FrameSource source) { frameSource_ = std::move(source); }

  // SDL's clock, less the time held while the window was away.
  int32_t currentTimeMillis() override {
    return static_cast<int32_t>(static_cast<uint32_t>(SDL_GetTicks()) - heldMs_);
  }
  bool holdWhileAway() override;
  // Window thread: the window lost (true) or regained (false) the keyboard focus.
  void setAway(bool away) { away_.store(away, std::memory_order_relaxed); }
  void sleep(int32_t ms) override {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  }
  // Game thread, right after drawing the rectangle: copies it into the present
  // buffer and posts one present event for any number of such copies.
  void requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  bool playSound(const char* name) override;
  bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) override;
  bool writeFile(const std::string& path, const uint8_t* bytes, int32_t length) override;
  bool renameFile(const std::string& path, const std::string& newPath) override;
  int32_t currentDay() override;
  bool isPocketPC() override { return pocketPC_; }
  // Posts SDL_QUIT: the window thread then stops the game and exits with 0.
  void exitProgram() override;

  // The window thread takes the frames from here.
  PresentBuffer& presentBuffer() { return present_; }

 private:
  bool pocketPC_;
  Uint32 presentEvent_;
  FrameSource frameSource_;
  PresentBuffer present_;
  SoundPlayer sound_;  // used on the game thread only
  std::atomic<bool> away_{false};  // written by the window thread
  uint32_t heldMs_ = 0;  // game thread only
  std::string soundPath_;  // the last cue's file; game thread only
};
