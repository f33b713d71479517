// test_font.h -- a small fixed-width font built in memory for text and menu tests.
#pragma once

#include "engine/vfont.h"

// Every character from '!' to '~' is `advance` pixels wide and its glyph is
// one full-intensity row; the space is `advance` wide too.
inline Ref<Vfont> makeFixedFont(int advance, int lineHeight) {
  Ref<Vfont> font = make<Vfont>();
  font->firstChar = 33;
  font->lastChar = 126;
  font->lineHeight = lineHeight;
  font->spaceWidth = advance;
  int n = font->lastChar - font->firstChar + 1;
  font->advances = ShortArray(n);
  font->glyphOffsets = IntArray(n + 1);
  font->glyphData = ByteArray(n);
  for (int i = 0; i < n; ++i) {
    font->advances[i] = static_cast<int16_t>(advance);
    font->glyphOffsets[i + 1] = i + 1;
    font->glyphData[i] = static_cast<uint8_t>(((advance & 15) << 4) | 15);
  }
  return font;
}
