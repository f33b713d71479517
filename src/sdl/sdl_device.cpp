// sdl_device.cpp -- repaint hand-over, sound cues and the other services of the windowed game.
#include "sdl/sdl_device.h"

#include "headless/jpeg_decoder.h"
#include "session/safe_file.h"

void SdlDevice::requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!frameSource_) return;
  FrameView frame = frameSource_();
  if (!present_.capture(frame.pixels, frame.width, frame.height, PixelRect{left, top, right, bottom})) return;
  SDL_Event event{};
  event.type = presentEvent_;
  if (SDL_PushEvent(&event) <= 0) present_.postFailed();
}

bool SdlDevice::playSound(const char* name) {
  // Built in a string kept from cue to cue: once it has grown to a path's
  // length, starting a cue allocates nothing.
  soundPath_.assign(programFolder());
  soundPath_ += name ? name : "";
  return sound_.play(soundPath_);
}

bool SdlDevice::decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) {
  return decodeJpegStream(bytes, length, pixels, pixelCount);
}

bool SdlDevice::holdWhileAway() {
  if (!away_.load(std::memory_order_relaxed)) return false;
  // A short hold: the game's loop comes back between them to see whether it
  // was stopped (a closed window ends a held game at once).
  constexpr Uint32 kHoldMs = 20;
  Uint32 start = SDL_GetTicks();
  SDL_Delay(kHoldMs);
  heldMs_ += SDL_GetTicks() - start;
  return true;
}

void SdlDevice::exitProgram() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

bool SdlDevice::writeFile(const std::string& path, const uint8_t* bytes, int32_t length) {
  return writeDeviceFile(path, bytes, length);
}

bool SdlDevice::renameFile(const std::string& path, const std::string& newPath) {
  return renameWithoutReplacing(path, newPath);
}

int32_t SdlDevice::currentDay() { return localDay(); }
