// device.cpp -- the installed device and the quiet one used before the shell installs its own.
#include "runtime/device.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {

// An empty folder stays empty, so a joined path remains relative instead of starting at the root:
// "save" becomes "save/", while "save/" and "" come back unchanged.
std::string withSeparator(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + '/';
}

QuietDevice& quietDevice() {
  static QuietDevice quiet;
  return quiet;
}

// The release store in installDevice pairs with the acquire load in device(), so a thread that
// sees the new pointer also sees the writes made before it was installed.
std::atomic<Device*> installed{nullptr};

}  // namespace

bool Device::removeFile(const std::string& path) { return std::remove(path.c_str()) == 0 || errno == ENOENT; }

void Device::setProgramFolder(const std::string& folder) { programFolder_ = withSeparator(folder); }
void Device::setSaveFolder(const std::string& folder) { saveFolder_ = withSeparator(folder); }

Device& device() {
  Device* d = installed.load(std::memory_order_acquire);
  return d ? *d : quietDevice();
}

void installDevice(Device* d) { installed.store(d, std::memory_order_release); }

int32_t currentTimeMillis() { return device().currentTimeMillis(); }
void sleep(int32_t ms) { device().sleep(ms); }
