// headless_device.cpp -- the virtual clock and the recorded services of a headless run.
#include "headless/headless_device.h"

#include "headless/jpeg_decoder.h"
#include "session/safe_file.h"

void HeadlessDevice::sleep(int32_t ms) {
  if (ms <= 0) return;
  nowMs_ += ms;
  if (onAdvance) onAdvance();
}

void HeadlessDevice::requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left < right && top < bottom) repaintCount_++;
}

bool HeadlessDevice::playSound(const char* name) {
  // A long session keeps only its latest cues: the older half goes when the
  // record is full, inside the room reserved, so it never grows.
  if (cues_.size() >= kCuesReserved) cues_.erase(cues_.begin(), cues_.begin() + kCuesReserved / 2);
  cues_.emplace_back(name ? name : "");
  cueCount_++;
  if (onCue) onCue(cues_.back());
  return true;
}

bool HeadlessDevice::decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) {
  return decodeJpegStream(bytes, length, pixels, pixelCount);
}

void HeadlessDevice::exitProgram() {
  exitRequested_ = true;
  if (onExit) onExit();
}

bool HeadlessDevice::writeFile(const std::string& path, const uint8_t* bytes, int32_t length) {
  return writeDeviceFile(path, bytes, length);
}

bool HeadlessDevice::renameFile(const std::string& path, const std::string& newPath) {
  return renameWithoutReplacing(path, newPath);
}
