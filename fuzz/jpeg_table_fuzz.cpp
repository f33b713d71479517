// jpeg_table_fuzz.cpp -- fuzzes the browser build's table of JPEG pictures: parsed, looked up, and written back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "web/jpeg_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JpegTable table;
  if (!table.parse(data, size)) {
    if (table.size() != 0) std::abort();  // a refused table keeps nothing
    return 0;
  }
  // A table that was taken is written back byte for byte.
  std::vector<uint8_t> again = table.serialize();
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  // A look-up of some bytes of the input never writes past the pixels it is given.
  int32_t pixels[16];
  table.decode(data, static_cast<int32_t>(size < 64 ? size : 64), pixels, 16);
  return 0;
}
