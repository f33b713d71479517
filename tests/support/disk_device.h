// disk_device.h -- the base of the tests' devices: files written to disk by the shell's own atomic writer.
#pragma once

#include <string>

#include "runtime/device.h"
#include "session/safe_file.h"

class DiskDevice : public Device {
 public:
  bool writeFile(const std::string& path, const uint8_t* bytes, int32_t length) override {
    return writeDeviceFile(path, bytes, length);
  }
  bool renameFile(const std::string& path, const std::string& newPath) override {
    return renameWithoutReplacing(path, newPath);
  }
};

// The quiet device's virtual clock with a disk: what the core's tests install
// when the game they run saves.
class QuietDiskDevice : public QuietDevice {
 public:
  bool writeFile(const std::string& path, const uint8_t* bytes, int32_t length) override {
    return writeDeviceFile(path, bytes, length);
  }
  bool renameFile(const std::string& path, const std::string& newPath) override {
    return renameWithoutReplacing(path, newPath);
  }
  bool removeFile(const std::string& path) override { return Device::removeFile(path); }
};
