// vilib.cpp -- reading the image-library file, the run-length and JPEG decoders, the direct draw and eviction.
#include "engine/vilib.h"

#include <cassert>
#include <cstring>
#include <vector>

#include "runtime/console.h"
#include "runtime/fixed.h"

namespace {

// The last colours of the run-length stream; one byte codes 150-255 repeat
// them. Shared by every decode (the game thread's only) and cleared by each.
int32_t colourCache[Vilib::kColourCacheSize];

constexpr int32_t kLastColourCode = 127;   // 0-127: a colour pixel in two bytes
constexpr int32_t kLastLevelCode = 133;    // 128-133: pending level 1-6
constexpr int32_t kLongSkipCode = 134;     // a skip of 16-47 in two bytes
constexpr int32_t kLastShortSkip = 149;    // 135-149: a skip of 1-15
constexpr int32_t kFirstCacheCode = 150;   // 150-255: cache entry 0-105
constexpr int32_t kLevelCodeBase = 127;
constexpr int32_t kLongSkipBase = 16;
constexpr int32_t kKeepLevel = 7;  // in a long skip's low bits: the pending level stays
constexpr int32_t kOpaqueLevel = 7;

// Blocks are read a piece at a time, so a damaged length never allocates
// more than the file really holds (plus one piece).
constexpr int32_t kReadPiece = 4096;

// The most pixels one image may decode to (4096 x 4096). Sizes are 16-bit,
// so a damaged record could ask for a billion; such an image stays without
// pixels and draws nothing, rather than exhausting memory.
constexpr int32_t kMaxDecodedPixels = 1 << 24;

// A mask byte of run 0 stands for this many pixels.
constexpr int32_t kLongMaskRun = 32;

// RGB555 to 0xRRGGBB: each 5-bit channel shifted left by 3.
inline int32_t fromRgb555(int32_t v) {
  return (((v >> 10) & 31) << 19) | (((v >> 5) & 31) << 11) | ((v & 31) << 3);
}

// Walks a run-length stream over total pixels, handing each colour pixel
// (with its pending level) to put and each skip to skip. Stops at the end
// of the data or when total pixels are covered.
template <class Put, class Skip>
void walkRunLength(const ByteArray& data, int32_t total, Put put, Skip skip) {
  std::memset(colourCache, 0, sizeof colourCache);
  int32_t cacheWrite = 0;
  int32_t level = kOpaqueLevel;
  int32_t pos = 0;
  int32_t i = 0;
  const int32_t n = data.length;
  const uint8_t* bytes = data.data;
  while (i < n && pos < total) {
    int32_t c = bytes[i++];
    if (c <= kLastColourCode) {
      if (i >= n) break;
      int32_t colour = fromRgb555((c << 8) | bytes[i++]);
      colourCache[cacheWrite] = colour;
      cacheWrite = cacheWrite == Vilib::kColourCacheSize - 1 ? 0 : cacheWrite + 1;
      if (!put(colour, level)) break;
      ++pos;
      level = kOpaqueLevel;
    } else if (c <= kLastLevelCode) {
      level = c - kLevelCodeBase;
    } else if (c == kLongSkipCode) {
      if (i >= n) break;
      int32_t b = bytes[i++];
      int32_t count = (b >> 3) + kLongSkipBase;
      skip(count);
      pos += count;
      if ((b & 7) != kKeepLevel) level = b & 7;
    } else if (c <= kLastShortSkip) {
      skip(c - kLongSkipCode);
      pos += c - kLongSkipCode;
    } else {
      if (!put(colourCache[c - kFirstCacheCode], level)) break;
      ++pos;
      level = kOpaqueLevel;
    }
  }
}

// The cached decode: every pixel keeps its level in bits 29-31; level 7 is
// stored with all of bits 24-31 set.
void decodeRunLength(const ByteArray& data, IntArray& pixels, int32_t total) {
  int32_t* out = pixels.data;
  int32_t pos = 0;
  walkRunLength(
      data, total,
      [&](int32_t colour, int32_t level) {
        if (level == kOpaqueLevel) {
          out[pos] = static_cast<int32_t>(0xFF000000u) | colour;
        } else if (level != 0) {
          out[pos] = static_cast<int32_t>(static_cast<uint32_t>(level) << 29) | colour;
        }
        ++pos;
        return true;
      },
      [&](int32_t count) { pos += count; });
}

// The direct decode into a framebuffer at index, width pixels a row: no
// depth test, depth byte 0.
void decodeRunLengthInto(const ByteArray& data, const IntArray& frame, int32_t index, int32_t stride,
                         int32_t width, int32_t total) {
  int32_t* out = frame.data;
  const int32_t end = frame.length;
  const int32_t nextRow = stride - width;
  int32_t column = width;  // pixels left in this row
  walkRunLength(
      data, total,
      [&](int32_t colour, int32_t level) {
        if (index < 0 || index >= end) return false;
        int32_t d = out[index];
        if (level >= kOpaqueLevel) {
          out[index] = colour;
        } else if (level >= 5) {
          out[index] = blendThreeQuarters(d, colour);
        } else if (level >= 3) {
          out[index] = blendHalf(d, colour);
        } else if (level >= 1) {
          out[index] = blendQuarter(d, colour);
        }
        ++index;
        if (--column == 0) {
          index += nextRow;
          column = width;
        }
        return true;
      },
      [&](int32_t count) {
        while (count >= column) {
          count -= column;
          index += column + nextRow;
          column = width;
        }
        index += count;
        column -= count;
      });
}

}  // namespace

Vilib::Vilib(Ref<Vdisplay> displayToken, Ref<String> name, int32_t) : display(displayToken) { load(name); }

int32_t Vilib::readVarInt() {
  int32_t b = stream ? stream->read() : -1;
  if (b < 128) return b;  // the whole value, or -1 at the end
  uint32_t value = static_cast<uint32_t>(b & 0x7F);
  do {
    b = stream->read();
    // A -1 here (the end) ends the varint like a last byte.
    value = (value << 7) | static_cast<uint32_t>(b & 0x7F);
  } while (b >= 128);
  return static_cast<int32_t>(value);
}

ByteArray Vilib::readBlock(int32_t length) {
  if (length <= 0) return ByteArray();
  std::vector<uint8_t> bytes;
  ByteArray piece(kReadPiece);
  while (static_cast<int32_t>(bytes.size()) < length) {
    int32_t wanted = length - static_cast<int32_t>(bytes.size());
    if (wanted > kReadPiece) wanted = kReadPiece;
    int32_t got = stream->read(piece, 0, wanted);
    if (got <= 0) break;
    bytes.insert(bytes.end(), piece.data, piece.data + got);
  }
  ByteArray block(static_cast<int32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(block.data, bytes.data(), bytes.size());
  return block;
}

void Vilib::load(Ref<String> name) {
  Ref<StringBuffer> path = make<StringBuffer>(*String::literal("/"));
  path->append(*name);
  path->append(*String::literal(".bin"));
  stream = InputStream::open(path->toString());
  if (!stream) return;

  int32_t declared = readVarInt();
  if (declared > kMaxImages) {
    Ref<StringBuffer> line = make<StringBuffer>(*String::literal("Refused "));
    line->append(*name);
    line->append(*String::literal(".bin: more pictures than a library may hold: "));
    line->append(kMaxImages);
    printLine(line->toString());
    stream->close();
    stream = nullptr;
    return;
  }
  int32_t jpegBufferSize = readVarInt();
  std::vector<Ref<Vpicture>> pictures;
  ByteArray header;
  int32_t longestBody = 0;
  for (int32_t i = 0; i < declared; ++i) {
    int32_t kindValue = readVarInt();
    // A record needs at least its kind byte: past the end of the file there
    // are no more images, whatever the count said.
    if (kindValue < 0) break;
    Ref<Vpicture> picture = make<Vpicture>();
    picture->kind = static_cast<uint8_t>(kindValue & 0xFF);
    picture->width = static_cast<int16_t>(readVarInt());
    picture->height = static_cast<int16_t>(readVarInt());
    picture->anchorX = static_cast<int16_t>(readVarInt());
    picture->anchorY = static_cast<int16_t>(readVarInt());
    int32_t length = readVarInt();
    if (picture->kind == Vpicture::kJpeg) {
      int32_t maskLength = readVarInt();
      int32_t bodyLength = length;
      if (header.empty()) {
        // The first JPEG record carries the header all JPEG bodies share.
        header = ByteArray(kJpegHeaderSize);
        ByteArray stored = readBlock(kJpegHeaderSize);
        arrayCopy(stored.data, 0, header.data, 0, stored.length);
        bodyLength = length - kJpegHeaderSize;
      }
      ByteArray body = readBlock(bodyLength);
      ByteArray mask = readBlock(maskLength);
      picture->encoded = ByteArray(body.length + mask.length);
      arrayCopy(body.data, 0, picture->encoded.data, 0, body.length);
      arrayCopy(mask.data, 0, picture->encoded.data, body.length, mask.length);
      picture->jpegBodyLength = body.length;
      if (body.length > longestBody) longestBody = body.length;
    } else {
      picture->encoded = readBlock(length);
    }
    pictures.push_back(picture);
  }
  stream->close();
  stream = nullptr;

  if (!header.empty()) {
    // Room for the header and the longest body the file really holds; the
    // file's own figure is taken when it is smaller (a body that does not
    // fit behind the header is then not decoded).
    int32_t size = kJpegHeaderSize + longestBody;
    if (jpegBufferSize >= kJpegHeaderSize && jpegBufferSize < size) size = jpegBufferSize;
    jpegBuffer = ByteArray(size);
    arrayCopy(header.data, 0, jpegBuffer.data, 0, kJpegHeaderSize);
  }
  count = static_cast<int32_t>(pictures.size());
  entries = RefArray<Vpicture>(count);
  for (int32_t i = 0; i < count; ++i) entries[i] = pictures[static_cast<size_t>(i)];
}

Ref<Vpicture> Vilib::getImage(int32_t index) {
  if (index < 0 || index >= count) return nullptr;
  return entries[index];
}

Ref<Vpicture> Vilib::getDecodedImage(int32_t index) {
  Ref<Vpicture> picture = getImage(index);
  if (!picture) return nullptr;
  int32_t total = picture->width * picture->height;
  if (picture->pixels.empty() && picture->width > 0 && picture->height > 0 && total <= kMaxDecodedPixels) {
    picture->pixels = IntArray(total);
    if (picture->kind == Vpicture::kRunLength) {
      decodeRunLength(picture->encoded, picture->pixels, total);
    } else if (picture->kind == Vpicture::kJpeg) {
      decodeJpeg(*picture);
    }
    // Any other kind stays fully transparent.
  }
  picture->recentlyUsed = 1;
  return picture;
}

void Vilib::decodeJpeg(Vpicture& picture) {
  int32_t body = picture.jpegBodyLength;
  if (jpegBuffer.length >= kJpegHeaderSize + body) {
    arrayCopy(picture.encoded.data, 0, jpegBuffer.data, kJpegHeaderSize, body);
    // The shared header is patched with this image's frame size.
    jpegBuffer[kJpegHeightOffset] = static_cast<uint8_t>(picture.height >> 8);
    jpegBuffer[kJpegHeightOffset + 1] = static_cast<uint8_t>(picture.height & 255);
    jpegBuffer[kJpegWidthOffset] = static_cast<uint8_t>(picture.width >> 8);
    jpegBuffer[kJpegWidthOffset + 1] = static_cast<uint8_t>(picture.width & 255);
    // Its result is not looked at: a failed decode leaves black under the mask.
    if (display) display->decodeJpeg(jpegBuffer, 0, kJpegHeaderSize + body, picture.pixels);
  }

  // The mask after the body: runs of (t >> 3) pixels, or 32 for 0, at level t & 7.
  int32_t* out = picture.pixels.data;
  const int32_t total = picture.pixels.length;
  int32_t pos = 0;
  for (int32_t i = body; i < picture.encoded.length && pos < total; ++i) {
    int32_t t = picture.encoded[i];
    int32_t run = t >> 3;
    if (run == 0) run = kLongMaskRun;
    int32_t level = t & 7;
    int32_t stop = pos + run < total ? pos + run : total;
    if (level == 0) {
      for (; pos < stop; ++pos) out[pos] = 0;
    } else {
      int32_t levelBits = static_cast<int32_t>(static_cast<uint32_t>(level) << 29);
      for (; pos < stop; ++pos) out[pos] = (out[pos] & 0xFFFFFF) | levelBits;
    }
  }
}

int32_t Vilib::drawImage(int32_t index, const IntArray& frame, int32_t stride, int32_t bufferHeight, int32_t left,
                         int32_t top, int32_t right, int32_t bottom, int32_t posX, int32_t posY, int32_t scale,
                         int32_t depth, int32_t opacity) {
  Ref<Vpicture> picture = getImage(index);
  if (!picture) return 0;
  // The common whole, unscaled, opaque draw of a panel costs no pixels at all.
  // A damaged negative size never matches a real (non-empty) rectangle.
  if (picture->pixels.empty() && picture->kind == Vpicture::kRunLength && picture->width > 0 &&
      picture->height > 0 && scale == kFixedOne &&
      opacity == kFixedOne && right - left == picture->width && bottom - top == picture->height) {
    decodeRunLengthInto(picture->encoded, frame, top * stride + left, stride, picture->width,
                        picture->width * picture->height);
    return 0;
  }
  picture = getDecodedImage(index);
  return picture->draw(frame, stride, bufferHeight, left, top, right, bottom, posX, posY, scale, depth, opacity);
}

bool Vilib::evict(int32_t bytes) {
  if (count == 0) return false;
  int32_t i = clockHand >= 0 && clockHand < count ? clockHand : 0;
  for (int32_t visits = 0; visits < 2 * count; ++visits) {
    Vpicture* picture = entries[i].get();
    if (picture->recentlyUsed) {
      // A second chance: it goes at the next pass unless it is used again.
      picture->recentlyUsed = 0;
    } else if (!picture->pixels.empty()) {
      bytes -= picture->pixels.length * 4;
      picture->pixels = IntArray();
      if (bytes < 1) {
        clockHand = i;
        return true;
      }
    }
    i = i + 1 == count ? 0 : i + 1;
  }
  clockHand = i;
  return false;
}
