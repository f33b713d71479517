// fake_device.h -- a Device for engine tests: a clock the test sets, recorded sleeps, repaints and JPEG hand-overs.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "runtime/device.h"
#include "support/disk_device.h"

struct RepaintRect {
  int32_t left, top, right, bottom;
  bool operator==(const RepaintRect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RepaintRect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

class FakeDevice : public DiskDevice {
 public:
  int32_t currentTimeMillis() override { return now; }
  void sleep(int32_t ms) override {
    sleeps.push_back(ms);
    now += ms;
    if (onSleep) onSleep();
  }
  void requestRepaint(int32_t l, int32_t t, int32_t r, int32_t b) override { repaints.push_back({l, t, r, b}); }
  bool playSound(const char*) override { return true; }
  bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) override {
    jpegBytes.assign(bytes, bytes + length);
    jpegPixelCount = pixelCount;
    for (int32_t i = 0; i < pixelCount; ++i) pixels[i] = jpegFill;
    return true;
  }
  bool isPocketPC() override { return false; }

  int32_t now = 0;
  std::vector<int32_t> sleeps;
  std::vector<RepaintRect> repaints;
  std::function<void()> onSleep;
  std::vector<uint8_t> jpegBytes;
  int32_t jpegPixelCount = -1;
  int32_t jpegFill = 0;
};

// Installs a fresh FakeDevice for the life of the object and puts the quiet
// device back afterwards, so no test leaks its clock into another.
class InstalledFakeDevice {
 public:
  InstalledFakeDevice() { installDevice(&fake); }
  ~InstalledFakeDevice() { installDevice(nullptr); }
  FakeDevice* operator->() { return &fake; }
  FakeDevice fake;
};
