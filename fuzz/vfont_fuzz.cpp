// vfont_fuzz.cpp -- fuzzes the font loader, then measures every character and draws each into a small clipped framebuffer.
#include <cstdint>

#include "data_file.h"
#include "engine/vfont.h"

namespace {

constexpr int32_t kSide = 40;
constexpr int32_t kOpacities[] = {0x8000, 0x4000};
// Glyph corners inside, before and past the clip, on and between pixels.
constexpr int32_t kPositions[] = {0, (3 << 15) + 0x4000, -(9 << 15), 37 << 15};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  writeDataFile("fuzz.bin", data, size);
  Ref<Vfont> font = make<Vfont>();
  font->load(String::literal("fuzz.bin"));
  IntArray frame(kSide * kSide);
  // Text arrives as signed bytes: -128 .. 127, and a few codes beyond.
  uint8_t text[255];
  for (int32_t ch = -130; ch < 260; ++ch) {
    font->charWidth(ch);
    for (int32_t opacity : kOpacities) {
      for (int32_t pos : kPositions) {
        font->drawChar(ch, frame, kSide, kSide, 2, 1, kSide - 2, kSide - 1, pos, pos / 3, static_cast<int32_t>(0xFF80C040u),
                       opacity);
      }
    }
  }
  for (int i = 0; i < 255; ++i) text[i] = static_cast<uint8_t>(i + 1);  // every byte but NUL
  font->stringWidth(make<String>(text, 0, 255));
  font->getLineHeight();
  return 0;
}
