// vtext.cpp -- measuring, drawing, the number field and word wrap of text sprites.
#include "engine/vtext.h"

#include <cstring>
#include <vector>

#include "runtime/fixed.h"
#include "runtime/input_stream.h"

Ref<Vfont> Vtext::defaultFont;
int32_t Vtext::defaultTextColour = 0;

namespace {

constexpr int8_t kLineBreak = 10;
constexpr int8_t kSpace = 32;
// A help text is a few kilobytes; reading stops here, so that an absurd
// file costs neither the memory nor the time of wrapping it all.
constexpr size_t kMaxTextFile = 64u << 10;

inline int8_t charAt(const char* s, int32_t i) { return static_cast<int8_t>(s[i]); }

// The widest and tallest a text's measure goes: the most pixels a Q15
// coordinate holds, so that layout may shift any size into Q15. Only texts
// far beyond any screen (a long file in a wide font) reach it.
constexpr int64_t kMaxTextExtent = 0xFFFF;
inline int32_t heldExtent(int64_t pixels) {
  return static_cast<int32_t>(pixels > kMaxTextExtent ? kMaxTextExtent : (pixels < 0 ? 0 : pixels));
}

}  // namespace

Vtext::Vtext(Ref<String> initialText) {
  textColour = defaultTextColour;
  setText(initialText);
}

int32_t Vtext::stateHash(int32_t absX, int32_t absY, int32_t absScale) {
  return static_cast<int32_t>(static_cast<uint32_t>(Vsprite::stateHash(absX, absY, absScale)) +
                              static_cast<uint32_t>(textHash));
}

void Vtext::measure() {
  textHash = 0;
  if (!text || !font) return;
  // Summed wide: each width and line height is at most kMaxFontMetric, but a
  // text may have many of them.
  int64_t lineHeight = font->getLineHeight();
  int64_t h = lineHeight;
  int64_t line = 0;
  int64_t widest = 0;
  uint32_t hash = 0;
  const char* s = text->text;
  for (int32_t i = 0; s[i]; ++i) {
    int8_t c = charAt(s, i);
    hash += static_cast<uint32_t>(static_cast<int32_t>(c)) << (i & 15);
    if (c == kLineBreak) {
      if (line > widest) widest = line;
      line = 0;
      h += lineHeight;
    } else {
      line += font->charWidth(c);
    }
  }
  for (int32_t i = digitCount - 1; i >= 0; --i) {
    int8_t d = static_cast<int8_t>(digits[i]);
    hash += static_cast<uint32_t>(static_cast<int32_t>(d));
    line += font->charWidth(d);
  }
  textHash = static_cast<int32_t>(hash);
  width = heldExtent(line > widest ? line : widest);
  height = heldExtent(h);
}

void Vtext::draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t,
                 int32_t r, int32_t b) {
  fillRect(pixels, stride, bufferHeight, l, t, r, b, colour);
  if (!font) return;
  int32_t x = drawX;
  int32_t y = drawY;
  int32_t lineStep = font->getLineHeight() << kFixedShift;
  // A line whose top is above this lies wholly above the clip.
  int32_t limit = (t << kFixedShift) - lineStep;
  if (text) {
    const char* s = text->text;
    for (int32_t i = 0; s[i]; ++i) {
      int8_t c = charAt(s, i);
      if (c == kLineBreak) {
        x = drawX;
        y += lineStep;
        if (b < (y >> kFixedShift)) break;  // the rest lies below the clip
        continue;
      }
      int32_t px = x >> kFixedShift;
      if (px >= r) {
        // The rest of this line lies right of the clip: on to the next line
        // (x would otherwise run on past what Q15 holds on a long line).
        while (s[i + 1] && charAt(s, i + 1) != kLineBreak) ++i;
        continue;
      }
      int32_t w = font->charWidth(c);
      if (w == 0) continue;
      int32_t from = px > l ? px : l;
      int32_t to = px + w < r ? px + w : r;
      if (c != kSpace && from < to && y > limit) {
        font->drawChar(c, pixels, stride, bufferHeight, l, t, r, b, x, y, textColour, opacity);
      }
      x += w << kFixedShift;
    }
  }
  for (int32_t i = digitCount - 1; i >= 0; --i) {
    int8_t d = static_cast<int8_t>(digits[i]);
    int32_t w = font->charWidth(d);
    if (w == 0) continue;
    if ((x >> kFixedShift) >= r) break;
    if (d != kSpace) font->drawChar(d, pixels, stride, bufferHeight, l, t, r, b, x, y, textColour, opacity);
    x += w << kFixedShift;
  }
}

void Vtext::setNumberText(Ref<StringBuffer> characters) {
  digitCount = 0;
  for (int32_t i = characters->length - 1; i >= 0 && digitCount < digitCapacity; --i) {
    digits[digitCount++] = static_cast<uint8_t>(characters->buffer[i]);
  }
  measure();
}

void Vtext::setNumber(int32_t n) {
  digitCount = 0;
  uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  do {
    if (digitCount >= digitCapacity) break;
    digits[digitCount++] = static_cast<uint8_t>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  // The minus sign goes after the most significant digit, so it shows first.
  if (n < 0 && magnitude == 0 && digitCount < digitCapacity) digits[digitCount++] = '-';
  measure();
}

void Vtext::reserveDigits(int32_t capacity) {
  if (capacity < 0) capacity = 0;
  digits = ByteArray(capacity);
  digitCapacity = capacity;
  // The new field is empty: characters kept beyond it would lie outside it.
  if (digitCount > capacity) digitCount = capacity;
  if (font) width = heldExtent(int64_t{width} + int64_t{capacity} * font->charWidth('0'));
}

void Vtext::loadText(Ref<String> fileName) {
  Ref<StringBuffer> path = make<StringBuffer>(*String::literal("/"));
  path->append(*fileName);
  Ref<InputStream> stream = InputStream::open(path->toString());
  if (!stream) return;
  std::vector<uint8_t> bytes;
  ByteArray block(4096);
  while (bytes.size() < kMaxTextFile) {
    int32_t got = stream->read(block, 0, block.length);
    if (got <= 0) break;
    bytes.insert(bytes.end(), block.data, block.data + got);
  }
  stream->close();
  if (bytes.size() > kMaxTextFile) bytes.resize(kMaxTextFile);
  Ref<String> content = make<String>(bytes.data(), 0, static_cast<int>(bytes.size()));
  setWrappedText(make<StringBuffer>(*content));
}

void Vtext::setFontAndText(Ref<Vfont> f, Ref<String> newText) {
  font = f;
  setText(newText);
}

void Vtext::setText(Ref<String> newText) {
  if (!font) font = defaultFont;
  text = newText;
  measure();
}

void Vtext::setWrappedText(Ref<StringBuffer> buffer) {
  // A line breaks at its last space once it grows wider than the sprite; a
  // word wider than the sprite is not split and overflows to the next space.
  if (!font) font = defaultFont;
  if (font) {
    char* s = buffer->buffer;
    int32_t line = 0;
    int32_t space = -1;
    int32_t upTo = 0;
    for (int32_t i = 0; i < buffer->length; ++i) {
      int8_t c = static_cast<int8_t>(s[i]);
      if (c == kLineBreak) {
        line = 0;
        space = -1;
        upTo = 0;
        continue;
      }
      line += font->charWidth(c);
      if (c == kSpace) {
        space = i;
        upTo = line;
      }
      if (line > width) {
        line -= upTo;
        if (space >= 0) s[space] = kLineBreak;
        space = -1;
        upTo = 0;
      }
    }
  }
  setText(buffer->toString());
}

// The text-line operations of every sprite live here, beside the text sprite
// they create: the base sprite knows nothing of text.
Ref<Vtext> Vsprite::addTextLine(Ref<String> text) {
  Ref<Vtext> line = make<Vtext>(text);
  addStacked(line);
  return line;
}

Ref<Vtext> Vsprite::addTextLineWithNumber(Ref<String> text, int32_t digits) {
  Ref<Vtext> line = make<Vtext>(text);
  line->reserveDigits(digits);  // before stacking, so the container makes room for the digits
  addStacked(line);
  return line;
}

Ref<Vtext> Vsprite::addCentredTextLine(Ref<String> text) {
  Ref<Vtext> line = make<Vtext>(text);
  addStackedCentred(line);
  return line;
}

Ref<Vtext> Vsprite::addCentredTextLineWithNumber(Ref<String> text, int32_t digits) {
  Ref<Vtext> line = make<Vtext>(text);
  line->reserveDigits(digits);
  addStackedCentred(line);
  return line;
}
