// jpeg_recording_device.h -- the desktop's decoder, each stream it decodes written into the browser build's JPEG table.
#pragma once

#include <cstdint>

#include "headless/headless_device.h"
#include "web/jpeg_table.h"

class JpegRecordingDevice : public HeadlessDevice {
 public:
  JpegRecordingDevice() : HeadlessDevice(false) {}
  bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) override {
    bool decoded = HeadlessDevice::decodeJpeg(bytes, length, pixels, pixelCount);
    if (decoded) table.add(bytes, length, pixels, pixelCount);
    failures += decoded ? 0 : 1;
    return decoded;
  }
  JpegTable table;
  int failures = 0;  // streams the decoder refused; none go into the table
};
