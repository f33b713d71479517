// help_text_fuzz.cpp -- fuzzes the help text: loaded from its file, word-wrapped at several widths in a real font, then drawn clipped.
#include <cstdint>

#include "data_file.h"
#include "engine/vfont.h"
#include "engine/vtext.h"

namespace {

constexpr int32_t kSide = 64;
// The help viewer's widest text, a narrow one, and widths below one glyph.
constexpr int32_t kWidths[] = {232, 60, 3, 0};

// The font the viewer shows the help in on a 240 x 320 screen, read once.
Ref<Vfont> helpFont() {
  static Ref<Vfont> font = [] {
    copyBuiltFile("f16.bin");
    Ref<Vfont> f = make<Vfont>();
    f->load(String::literal("f16.bin"));
    return f;
  }();
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Ref<Vfont> font = helpFont();
  writeDataFile("help.txt", data, size);
  IntArray frame(kSide * kSide);
  for (int32_t width : kWidths) {
    Ref<Vtext> viewer = make<Vtext>(String::literal(""));
    viewer->setFontAndText(font, String::literal(""));
    viewer->setSize(width, 0);
    viewer->loadText(String::literal("help.txt"));
    // Paged as the viewer pages: the text moved up past the top of the clip.
    for (int32_t y : {0, -40, -(viewer->height - 8)}) {
      viewer->setPosition(0, y);
      viewer->layout(0, 0, 0x8000);
      viewer->draw(frame, kSide, kSide, 0, 0, kSide, kSide);
    }
  }
  return 0;
}
