// jpeg_table_build.cpp -- decodes every JPEG picture of the image library with the desktop's decoder into the browser build's table.
//
//   jpeg_table_build DATA_DIR OUT
//
// The image library is read as the game reads it, and every picture is
// decoded as the game decodes it; each stream the device is handed goes into
// the table with the pixels the desktop's decoder gives.
#include <cstdio>
#include <string>

#include "engine/vdisplay.h"
#include "engine/vilib.h"
#include "runtime/device.h"
#include "runtime/string.h"
#include "web/jpeg_recording_device.h"
#include "web/jpeg_table.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: jpeg_table_build DATA_DIR OUT\n");
    return 2;
  }
  JpegRecordingDevice device;
  device.setProgramFolder(argv[1]);
  installDevice(&device);
  int status = 0;
  {
    Ref<Vilib> library = make<Vilib>(make<Vdisplay>(), String::literal("golf"), 0);
    if (library->count == 0) {
      std::fprintf(stderr, "jpeg_table_build: no image library in %s\n", argv[1]);
      status = 1;
    }
    for (int32_t i = 0; i < library->count; ++i) library->getDecodedImage(i);
  }
  installDevice(nullptr);
  if (device.failures > 0) {
    std::fprintf(stderr, "jpeg_table_build: %d pictures did not decode\n", device.failures);
    status = 1;
  }
  std::vector<uint8_t> bytes = device.table.serialize();
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "jpeg_table_build: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("jpeg_table_build: %zu pictures, %zu bytes\n", device.table.size(), bytes.size());
  return status;
}
