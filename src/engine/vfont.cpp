// vfont.cpp -- loading the bitmap font file and drawing glyphs straight from their runs.
#include "engine/vfont.h"

#include <climits>
#include <cstring>
#include <vector>

#include "runtime/fixed.h"

namespace {

constexpr int32_t kSpace = 0x20;
constexpr int32_t kFullIntensity = 15;
constexpr int32_t kOpaque = 0x8000;
// Text arrives as signed bytes, so no character beyond 127 can be asked for;
// a font claiming codes past 255 is damaged.
constexpr int32_t kHighestCode = 255;
// Glyph bytes are read in blocks of this size until the promised total or the end of the file.
constexpr int32_t kReadBlock = 4096;

// Blends colour over p by w sixteenths, channel by channel; the depth byte becomes 0.
inline int32_t blendSixteenths(int32_t p, int32_t colour, int32_t w) {
  int32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t d = (p >> shift) & 0xFF;
    int32_t c = (colour >> shift) & 0xFF;
    result |= ((d + (((c - d) * w) >> 4)) & 0xFF) << shift;
  }
  return result;
}

inline bool isMetric(int32_t pixels) { return pixels >= 0 && pixels <= kMaxFontMetric; }

}  // namespace

int32_t Vfont::readByte() { return stream ? stream->read() : -1; }

// A first byte below 128 is the whole value (so a first -1 gives -1); a -1
// later on ends the varint like a final byte.
int32_t Vfont::readVarInt() {
  int32_t b = readByte();
  if (b < 128) return b;
  uint32_t value = static_cast<uint32_t>(b & 0x7F);
  do {
    b = readByte();
    value = (value << 7) | static_cast<uint32_t>(b & 0x7F);
  } while (b >= 128);
  return static_cast<int32_t>(value);
}

bool Vfont::load(Ref<String> fileName) {
  Ref<StringBuffer> path = make<StringBuffer>(*String::literal("/"));
  path->append(*fileName);
  stream = InputStream::open(path->toString());
  if (!stream) return false;

  int32_t space = readVarInt();
  int32_t line = readVarInt();
  int32_t reservedValue = readVarInt();
  int32_t first = readVarInt();
  int32_t last = readVarInt();
  bool usable = first >= 0 && last >= first && last <= kHighestCode && isMetric(space) && isMetric(line);
  if (usable) {
    int32_t n = last - first + 1;
    IntArray offsets(n + 1);
    ShortArray widths(n);
    int32_t sum = 0;
    for (int32_t i = 0; i < n && usable; ++i) {
      int32_t dataLength = readVarInt();
      if (dataLength < 0 || dataLength > INT32_MAX - sum) {
        usable = false;
        break;
      }
      if (dataLength != 0) {
        int32_t advance = readVarInt();
        if (!isMetric(advance)) {
          usable = false;
          break;
        }
        widths[i] = static_cast<int16_t>(advance);
      }
      sum += dataLength;
      offsets[i + 1] = sum;
    }
    int32_t total = readVarInt();
    if (usable && total >= 0) {
      // Only the glyph bytes the file really holds are kept; drawing stops at
      // the end of them, which looks the same as the zero-filled rest.
      ByteArray bytes = readGlyphBytes(total);
      spaceWidth = space;
      lineHeight = line;
      reserved = reservedValue;
      firstChar = first;
      lastChar = last;
      glyphOffsets = offsets;
      advances = widths;
      glyphData = bytes;
    } else {
      usable = false;
    }
  }
  stream->close();
  stream = nullptr;
  return usable;
}

ByteArray Vfont::readGlyphBytes(int32_t total) {
  // Read block by block, so a damaged total never allocates more than the
  // file really holds (plus one block).
  std::vector<uint8_t> bytes;
  ByteArray block(kReadBlock);
  while (static_cast<int32_t>(bytes.size()) < total) {
    int32_t wanted = total - static_cast<int32_t>(bytes.size());
    if (wanted > kReadBlock) wanted = kReadBlock;
    int32_t got = stream->read(block, 0, wanted);
    if (got <= 0) break;
    bytes.insert(bytes.end(), block.data, block.data + got);
  }
  ByteArray glyphs(static_cast<int32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(glyphs.data, bytes.data(), bytes.size());
  return glyphs;
}

int32_t Vfont::charWidth(int32_t ch) {
  if ((ch & 0xFF) == kSpace) return spaceWidth;
  if (ch < firstChar || ch > lastChar || advances.empty()) return 0;
  return advances[ch - firstChar];
}

int32_t Vfont::stringWidth(Ref<String> text) {
  // Summed as the game's 32-bit integers wrap: a damaged font's huge widths
  // give a wrong width, never an overflow.
  uint32_t width = 0;
  for (const char* c = text->text; *c; ++c) width += static_cast<uint32_t>(charWidth(static_cast<int8_t>(*c)));
  return static_cast<int32_t>(width);
}

void Vfont::drawChar(int32_t ch, const IntArray& pixels, int32_t stride, int32_t /*height*/, int32_t left,
                     int32_t top, int32_t right, int32_t bottom, int32_t posX, int32_t posY,
                     int32_t colour, int32_t opacity) {
  if (ch < firstChar || ch > lastChar || glyphOffsets.empty()) return;
  int32_t i = ch - firstChar;
  int32_t start = glyphOffsets[i];
  int32_t end = glyphOffsets[i + 1];
  if (end > glyphData.length) end = glyphData.length;
  int32_t glyphWidth = advances[i];
  if (start >= end || glyphWidth <= 0) return;

  int32_t* frame = pixels.data;
  const uint8_t* runs = glyphData.data;
  bool withShadow = opacity == kOpaque;
  int32_t x0 = posX >> kFixedShift;
  int32_t rowEnd = x0 + glyphWidth;
  int32_t x = x0;
  int32_t y = posY >> kFixedShift;
  for (int32_t k = start; k < end && y < bottom; ++k) {
    int32_t t = runs[k];
    int32_t n = t >> 4;
    if (n == 0) n = 16;
    int32_t w = t & 15;
    if (!withShadow) w = (w * opacity) >> kFixedShift;
    if (w == 0) {
      x += n;
      while (x >= rowEnd) {
        x -= glyphWidth;
        ++y;
      }
      continue;
    }
    do {
      if (x >= left && x < right && y >= top && y < bottom) {
        int32_t& p = frame[y * stride + x];
        if (w == kFullIntensity) {
          p = colour;
        } else if (w == 7 || w == 8) {
          p = half(p) + half(colour);
        } else {
          p = blendSixteenths(p, colour, w);
        }
        // The shadow falls one pixel down and right; later glyph pixels
        // overwrite it, so it shows only beside the strokes.
        if (withShadow && x < right - 1 && y < bottom - 1) {
          int32_t& q = frame[(y + 1) * stride + x + 1];
          q = w > 7 ? half(q) : (q & 0xFFFFFF) - quarter(q);
        }
      }
      if (++x == rowEnd) {
        x = x0;
        ++y;
      }
    } while (--n > 0);
  }
}
