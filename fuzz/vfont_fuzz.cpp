// vfont_fuzz.cpp -- fuzzes the font loader, then measures and draws every character, and lays text out in it: measure, wrap, a HUD line.
#include <cstdint>

#include "data_file.h"
#include "engine/vfont.h"
#include "engine/vsprite.h"
#include "engine/vtext.h"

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
  Ref<String> every = make<String>(text, 0, 255);
  font->stringWidth(every);
  font->getLineHeight();

  // The text sprite over it: a measure of every byte (line breaks among
  // them), a word wrap at a screen's width, and a HUD readout with its
  // number on a stacked panel, laid out and drawn.
  Ref<Vtext> all = make<Vtext>(nullptr);
  all->setFontAndText(font, every);
  all->layout(0, 0, 0x8000);
  all->draw(frame, kSide, kSide, 0, 0, kSide, kSide);
  Ref<Vtext> wrapped = make<Vtext>(nullptr);
  wrapped->setFontAndText(font, String::literal(""));
  wrapped->setSize(kSide, kSide);
  Ref<StringBuffer> words = make<StringBuffer>(*String::literal("Drive the ball onto the green and putt it in. "));
  for (int i = 0; i < 6; ++i) words->append(*every);
  wrapped->setWrappedText(words);
  wrapped->layout(0, 0, 0x8000);
  wrapped->draw(frame, kSide, kSide, 0, 0, kSide, kSide);
  Ref<Vsprite> panel = make<Vsprite>();
  panel->setPosition(2, 2);
  Vtext::setDefaultFont(font);
  Ref<Vtext> hole = panel->addTextLineWithNumber(String::literal("Hole "), 2);
  hole->setNumber(18);
  panel->addTextLineWithNumber(String::literal("Yards "), 3)->setNumber(-345);
  panel->layout(0, 0, 0x8000);
  panel->draw(frame, kSide, kSide, 0, 0, kSide, kSide);
  hole->draw(frame, kSide, kSide, 0, 0, kSide, kSide);
  Vtext::setDefaultFont(nullptr);
  panel->removeAllChildren();
  return 0;
}
