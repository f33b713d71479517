// vfont.h -- Vfont: a run-length coded, 16-level anti-aliased bitmap font read from a data file.
#pragma once

#include <cstdint>

#include "engine/v.h"
#include "runtime/arrays.h"
#include "runtime/input_stream.h"
#include "runtime/string.h"

// The largest space width, line height or advance a font may have, in
// pixels: a glyph that wide already fills the smallest screen. A file with a
// larger or a negative one is no font (load refuses it), which keeps every
// sum of widths and heights the layout takes far inside 32 bits.
constexpr int32_t kMaxFontMetric = 255;

class Vfont : public V {
 public:
  // Width of a character: spaceWidth for a space, 0 outside the font.
  virtual int32_t charWidth(int32_t ch);
  // Draws the glyph of ch with its top-left corner at (posX, posY) in Q15,
  // inside the clip (right and bottom exclusive), with a one-pixel drop
  // shadow when drawn opaque. `height` is not used.
  virtual void drawChar(int32_t ch, const IntArray& pixels, int32_t stride, int32_t height, int32_t left,
                        int32_t top, int32_t right, int32_t bottom, int32_t posX, int32_t posY,
                        int32_t colour, int32_t opacity);
  virtual int32_t getLineHeight() { return lineHeight; }
  // Reads the font file "/" + fileName; false (and nothing changed) when it
  // cannot be opened or is damaged beyond use, a metric outside
  // 0..kMaxFontMetric among the damage.
  virtual bool load(Ref<String> fileName);
  virtual int32_t readByte();
  virtual int32_t readVarInt();
  // Sum of the characters' widths; no kerning, no special characters.
  virtual int32_t stringWidth(Ref<String> text);

  ByteArray glyphData;
  int32_t reserved = 0;
  int32_t lineHeight = 0;
  int32_t lastChar = 0;
  Ref<InputStream> stream;
  int32_t firstChar = 0;
  IntArray glyphOffsets;  // N + 1 entries; entry N is the end of the last glyph
  int32_t spaceWidth = 0;
  ShortArray advances;  // N entries; 0 for characters without a glyph

 private:
  ByteArray readGlyphBytes(int32_t total);
};
