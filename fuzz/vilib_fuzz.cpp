// vilib_fuzz.cpp -- fuzzes the image-library loader and everything that reads what it loaded: both decoders and both blits.
#include <cstdint>

#include "data_file.h"
#include "engine/vdisplay.h"
#include "engine/vilib.h"

namespace {

// A small framebuffer: every clip rectangle lies inside it, as the viewport's do.
constexpr int32_t kSide = 24;
constexpr int32_t kMaxFuzzPixels = 1 << 16;
constexpr int32_t kScales[] = {0x8000, 0x4000, 0x10000, 0x3001, 0x7FFF, 1};
constexpr int32_t kOpacities[] = {0x8000, 0x4000, 0};
// Draws place the image's corner inside, before and past the framebuffer.
constexpr int32_t kPositions[] = {0, 5 << 15, -(7 << 15) - 0x1234, 20 << 15};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  writeDataFile("fuzz.bin", data, size);
  Ref<Vilib> lib = make<Vilib>(make<Vdisplay>(), String::literal("fuzz"), 0);
  IntArray frame(kSide * kSide);
  for (int32_t i = 0; i < lib->count; ++i) {
    Ref<Vpicture> picture = lib->getImage(i);
    // Whole draws, as the viewport makes them for an image that fits: the
    // clip is the image's own rectangle inside the framebuffer. Undecoded
    // run-length images take the direct decode, the others the blit.
    const int32_t w = picture->width, h = picture->height;
    if (w > 0 && h > 0 && w <= kSide - 2 && h <= kSide - 3) {
      lib->drawImage(i, frame, kSide, kSide, 0, 0, w, h, 0, 0, 0x8000, 0, 0x8000);
      lib->drawImage(i, frame, kSide, kSide, 2, 3, 2 + w, 3 + h, 2 << 15, 3 << 15, 0x8000, 0, 0x8000);
    }
    // Decoding a huge image (up to the loader's 16M pixels) finds nothing a
    // small one does not, and would slow every run down.
    if (w * h > kMaxFuzzPixels) continue;
    if (!lib->getDecodedImage(i)->pixels.empty()) {
      for (int32_t scale : kScales) {
        for (int32_t opacity : kOpacities) {
          for (int32_t pos : kPositions) {
            lib->drawImage(i, frame, kSide, kSide, 1, 2, kSide - 3, kSide, pos, pos / 2, scale, 4, opacity);
          }
        }
        for (int32_t pos : kPositions) {
          picture->drawShadow(frame, kSide, kSide, 0, 1, kSide, kSide - 1, pos, pos, scale, 2, 128);
        }
      }
    }
  }
  lib->evict(1 << 14);
  lib->evict(0x7FFFFFFF);
  return 0;
}
