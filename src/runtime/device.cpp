// device.cpp -- the installed device and the quiet one used before the shell installs its own.
#include "runtime/device.h"

#include <atomic>

namespace {

std::string withSeparator(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + '/';
}

class QuietDevice : public Device {
 public:
  int32_t currentTimeMillis() override { return now_; }
  void sleep(int32_t ms) override {
    if (ms > 0) now_ = static_cast<int32_t>(static_cast<uint32_t>(now_) + static_cast<uint32_t>(ms));
  }
  void requestRepaint(int32_t, int32_t, int32_t, int32_t) override {}
  bool playSound(const char*) override { return true; }
  bool decodeJpeg(const uint8_t*, int32_t, int32_t*, int32_t) override { return false; }
  bool isPocketPC() override { return false; }
  bool writeFile(const std::string&, const uint8_t*, int32_t) override { return false; }

 private:
  int32_t now_ = 0;
};

QuietDevice& quietDevice() {
  static QuietDevice quiet;
  return quiet;
}

std::atomic<Device*> installed{nullptr};

}  // namespace

void Device::setProgramFolder(const std::string& folder) { programFolder_ = withSeparator(folder); }
void Device::setSaveFolder(const std::string& folder) { saveFolder_ = withSeparator(folder); }

Device& device() {
  Device* d = installed.load(std::memory_order_acquire);
  return d ? *d : quietDevice();
}

void installDevice(Device* d) { installed.store(d, std::memory_order_release); }

int32_t currentTimeMillis() { return device().currentTimeMillis(); }
void sleep(int32_t ms) { device().sleep(ms); }
