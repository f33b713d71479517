// disk_device.h -- the base of the tests' devices: files written to disk by the shell's own atomic writer.
#pragma once

#include <string>

#include "runtime/device.h"
#include "shell/safe_file.h"

class DiskDevice : public Device {
 public:
  bool writeFile(const std::string& path, const uint8_t* bytes, int32_t length) override {
    return writeDeviceFile(path, bytes, length);
  }
};

// The quiet device's virtual clock with a disk: what the core's tests install
// when the game they run saves.
class QuietDiskDevice : public DiskDevice {
 public:
  int32_t currentTimeMillis() override { return now_; }
  void sleep(int32_t ms) override {
    if (ms > 0) now_ = static_cast<int32_t>(static_cast<uint32_t>(now_) + static_cast<uint32_t>(ms));
  }
  void requestRepaint(int32_t, int32_t, int32_t, int32_t) override {}
  bool playSound(const char*) override { return true; }
  bool decodeJpeg(const uint8_t*, int32_t, int32_t*, int32_t) override { return false; }
  bool isPocketPC() override { return false; }

 private:
  int32_t now_ = 0;
};
