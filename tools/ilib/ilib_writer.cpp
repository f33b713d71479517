// ilib_writer.cpp -- quantising pictures to the decoder's levels and colours, and writing run-length, JPEG and mask data.
#include "ilib/ilib_writer.h"

#include <algorithm>

#include "common/varint_writer.h"
#include "ilib/jpeg_encoder.h"

namespace ilib {

namespace {

constexpr uint8_t kKindRunLength = 0x72;  // 'r'
constexpr uint8_t kKindJpeg = 0x6A;       // 'j'

// The run-length codes, as the decoder reads them.
constexpr int kLevelCodeBase = 127;   // 128-133: pending level 1-6
// Five bits hold the count above 16, which is why one long skip ends at 47 (16 + 31).
constexpr int kLongSkipCode = 134;    // then a byte: skip (b >> 3) + 16, level b & 7
constexpr int kLongSkipMin = 16;
constexpr int kLongSkipMax = 47;
constexpr int kKeepLevel = 7;         // in a long skip's low bits: the pending level stays
// 135-149: skip 1-15 (134 + n), the rest below a long skip's 16
constexpr int kFirstCacheCode = 150;  // 150-255: cache entry 0-105

// A mask byte is a run of (t >> 3) pixels, 0 standing for 32, at level t & 7.
constexpr int kMaskRunMax = 32;

// The markers that make a header the standard one: the frame starts at 158
// (its size fields at 163-166), the scan header at 609 and ends the header.
constexpr size_t kFrameMarkerOffset = 158;
constexpr size_t kScanMarkerOffset = 609;
constexpr uint8_t kScanHeaderLength = 12;
constexpr uint8_t kFrameHeaderLength = 17;

// Rounds to the nearest multiple of 8, since fromRgb555 expands by a plain shift: 100 becomes 13,
// which reads back as 104. From 252 up the rounding would give 32, which does not fit five bits,
// hence the cap at 31.
int nearestChannel5(uint32_t c) { return std::min(31, static_cast<int>((c + 4) >> 3)); }

// Accepts both the signed and the unsigned reading of 16 bits; -1 and 65535 end up as the same
// stored pattern.
bool storable(int value) { return value >= -32768 && value <= 65535; }

}  // namespace

// Rounds alpha to the nearest of the levels 0 to 7: alpha 18 and below gives 0, 19 gives 1, 128
// gives 4, and 237 and above gives 7. A faint pixel can therefore count as fully transparent
// everywhere in this encoder.
int coverageLevel(uint32_t argb) { return static_cast<int>(((argb >> 24) * kOpaqueLevel + 127) / 255); }

uint16_t toRgb555(uint32_t argb) {
  return static_cast<uint16_t>((nearestChannel5((argb >> 16) & 0xFF) << 10) |
                               (nearestChannel5((argb >> 8) & 0xFF) << 5) | nearestChannel5(argb & 0xFF));
}

// The low three bits of each channel stay zero, so white comes back as 0xF8F8F8.
int32_t fromRgb555(uint16_t v) { return (((v >> 10) & 31) << 19) | (((v >> 5) & 31) << 11) | ((v & 31) << 3); }

// Predicts the decoder's pixel: a partial level sits in the top three bits of alpha (level 4 gives
// 0x80), while the opaque level becomes 0xFF rather than 0xE0. Level 0 loses its colour as well.
int32_t decodedPixel(uint32_t argb) {
  int level = coverageLevel(argb);
  if (level == 0) return 0;
  uint32_t levelBits = level == kOpaqueLevel ? 0xFF000000u : static_cast<uint32_t>(level) << 29;
  return static_cast<int32_t>(levelBits | static_cast<uint32_t>(fromRgb555(toRgb555(argb))));
}

// Only counts; nothing is written until a visible pixel follows, so neighbouring skips merge and
// finish can drop a trailing one.
void RunLengthEncoder::skip(int n) { pendingSkip_ += n; }

// Writes the pending skip as long codes while 16 or more remain, then at most one short code. A
// skip of 50 gives 134, 255 (47 pixels, level kept) and then 137 (3 pixels). The flag stays set
// only if the very last code is a long skip, because pixel may then rewrite that code's second
// byte.
void RunLengthEncoder::flushSkip() {
  endsWithLongSkip_ = false;
  while (pendingSkip_ >= kLongSkipMin) {
    int n = std::min(pendingSkip_, kLongSkipMax);
    bytes_.push_back(kLongSkipCode);
    bytes_.push_back(static_cast<uint8_t>(((n - kLongSkipMin) << 3) | kKeepLevel));
    pendingSkip_ -= n;
    endsWithLongSkip_ = true;
  }
  if (pendingSkip_ > 0) {
    bytes_.push_back(static_cast<uint8_t>(kLongSkipCode + pendingSkip_));
    pendingSkip_ = 0;
    endsWithLongSkip_ = false;
  }
}

// The order in the stream is skip, level, colour. Transparent pixels join the pending skip and
// never touch the colour cache.
void RunLengthEncoder::pixel(uint16_t rgb555, int level) {
  if (level <= 0) {
    skip(1);
    return;
  }
  flushSkip();
  // The pending level is 7 after every colour pixel, so only a partial
  // level needs a code; a long skip just before carries it for free.
  if (level < kOpaqueLevel) {
    if (endsWithLongSkip_) {
      // After a skip of 20 the last byte is 39 (4 << 3 | 7); level 3 turns it into 35, saving a
      // separate level byte.
      bytes_.back() = static_cast<uint8_t>((bytes_.back() & ~7) | level);
    } else {
      bytes_.push_back(static_cast<uint8_t>(kLevelCodeBase + level));
    }
  }
  endsWithLongSkip_ = false;
  // With the top bit clear, a literal colour's first byte is at most 127 and cannot be taken for a
  // level, skip or cache code.
  rgb555 &= 0x7FFF;
  auto hit = std::find(cache_.begin(), cache_.end(), rgb555);
  if (hit != cache_.end()) {
    bytes_.push_back(static_cast<uint8_t>(kFirstCacheCode + (hit - cache_.begin())));
    return;
  }
  bytes_.push_back(static_cast<uint8_t>(rgb555 >> 8));
  bytes_.push_back(static_cast<uint8_t>(rgb555 & 0xFF));
  // Only a literal colour enters the cache, replacing the slots in turn; a hit changes nothing.
  // The decoder has to fill its cache by the same rule, or later cache codes would name other
  // colours.
  cache_[static_cast<size_t>(cacheWrite_)] = rgb555;
  cacheWrite_ = (cacheWrite_ + 1) % kColourCacheSize;
}

// Pixels after the last visible one are not written, so a wholly transparent picture gives an
// empty stream.
std::vector<uint8_t> RunLengthEncoder::finish() {
  pendingSkip_ = 0;
  return bytes_;
}

// Spreads the visible colours outward under the transparent pixels, so that JPEG's lossy blocks do
// not bleed unrelated hidden colours into the visible edge. Alpha is left as it was, so the mask
// is unaffected.
RgbaImage withHiddenColoursFilled(const RgbaImage& image) {
  RgbaImage filled = image;
  const int w = image.width, h = image.height;
  std::vector<uint8_t> known(image.argb.size());
  size_t unknown = 0;
  for (size_t i = 0; i < known.size(); ++i) {
    known[i] = coverageLevel(image.argb[i]) != 0;
    unknown += !known[i];
  }
  // With no visible pixel there is nothing to grow from, and the loop below would never end.
  if (unknown == known.size()) return filled;
  // Ring by ring: each hidden pixel next to known ones takes their average.
  std::vector<size_t> ring;
  while (unknown > 0) {
    ring.clear();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        if (known[i]) continue;
        uint32_t sum[3] = {0, 0, 0}, n = 0;
        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        for (int k = 0; k < 4; ++k) {
          int nx = x + dx[k], ny = y + dy[k];
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          size_t j = static_cast<size_t>(ny) * w + nx;
          if (!known[j]) continue;
          // Reads from the filled copy, since a neighbour may have got its colour in an earlier
          // ring.
          for (int c = 0; c < 3; ++c) sum[c] += (filled.argb[j] >> (16 - 8 * c)) & 0xFF;
          ++n;
        }
        if (n == 0) continue;
        uint32_t colour = image.argb[i] & 0xFF000000u;
        for (int c = 0; c < 3; ++c) colour |= ((sum[c] + n / 2) / n) << (16 - 8 * c);
        filled.argb[i] = colour;
        ring.push_back(i);
      }
    }
    // The whole ring becomes known at once, so the growth is the same in every direction.
    for (size_t i : ring) known[i] = 1;
    unknown -= ring.size();
  }
  return filled;
}

std::vector<uint8_t> encodeRunLength(const RgbaImage& image) {
  RunLengthEncoder encoder;
  for (uint32_t argb : image.argb) encoder.pixel(toRgb555(argb), coverageLevel(argb));
  return encoder.finish();
}

// Runs cross row ends and cover every pixel, trailing transparent ones included. Forty opaque
// pixels give 7 (a run of 32, stored as 0) and then 71 (8 << 3 | 7).
std::vector<uint8_t> encodeMask(const RgbaImage& image) {
  std::vector<uint8_t> mask;
  const size_t total = image.argb.size();
  for (size_t i = 0; i < total;) {
    int level = coverageLevel(image.argb[i]);
    size_t run = 1;
    while (run < kMaskRunMax && i + run < total && coverageLevel(image.argb[i + run]) == level) ++run;
    mask.push_back(static_cast<uint8_t>(((run % kMaskRunMax) << 3) | static_cast<size_t>(level)));
    i += run;
  }
  return mask;
}

bool checkJpegHeader(const std::vector<uint8_t>& jpeg, int width, int height, std::string& error) {
  const std::vector<uint8_t>& j = jpeg;
  auto marker = [&](size_t at, uint8_t code) { return j[at] == 0xFF && j[at + 1] == code; };
  // Has to come first: the later tests index fixed offsets inside the header. A JPEG of exactly
  // the header's size is refused too, as it has no body.
  if (j.size() <= kJpegHeaderSize) {
    error = "the JPEG is too short to hold the standard header";
  } else if (!marker(0, 0xD8) || !marker(2, 0xE0)) {
    error = "the JPEG does not start with SOI and a JFIF segment";
  } else if (!marker(kFrameMarkerOffset, 0xC0) || j[kFrameMarkerOffset + 2] != 0 ||
             j[kFrameMarkerOffset + 3] != kFrameHeaderLength || j[kFrameMarkerOffset + 9] != 3) {
    error = "the JPEG has no baseline three-component frame at byte 158 (not the standard tables?)";
  } else if (!marker(kScanMarkerOffset, 0xDA) || j[kScanMarkerOffset + 2] != 0 ||
             j[kScanMarkerOffset + 3] != kScanHeaderLength) {
    error = "the JPEG's scan header does not end the first 623 bytes (not the standard tables?)";
  } else if (((j[kJpegFrameSizeOffset] << 8) | j[kJpegFrameSizeOffset + 1]) != height ||
             ((j[kJpegFrameSizeOffset + 2] << 8) | j[kJpegFrameSizeOffset + 3]) != width) {
    error = "the JPEG's frame size is not the picture's";
  } else {
    return true;
  }
  return false;
}

// Builds all records before the file's head, which needs the longest JPEG body. On failure `error`
// names the picture and `out` keeps its old contents.
bool writeImageLibrary(const std::vector<Picture>& pictures, std::vector<uint8_t>& out, std::string& error) {
  std::vector<uint8_t> records;
  std::vector<uint8_t> sharedHeader;
  size_t longestBody = 0;
  for (size_t index = 0; index < pictures.size(); ++index) {
    const Picture& p = pictures[index];
    const RgbaImage& image = p.image;
    std::string where = "image " + std::to_string(index) + ": ";
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide ||
        image.argb.size() != static_cast<size_t>(image.width) * image.height) {
      error = where + "a picture is 1 to 32767 pixels each way";
      return false;
    }
    if (!storable(p.anchorX) || !storable(p.anchorY)) {
      error = where + "an anchor is -32768 to 65535";
      return false;
    }
    records.push_back(p.kind == Kind::Jpeg ? kKindJpeg : kKindRunLength);
    writeVarInt(records, static_cast<uint32_t>(image.width));
    writeVarInt(records, static_cast<uint32_t>(image.height));
    // Negative anchors are stored as their 16-bit patterns.
    writeVarInt(records, static_cast<uint32_t>(p.anchorX) & 0xFFFF);
    writeVarInt(records, static_cast<uint32_t>(p.anchorY) & 0xFFFF);
    if (p.kind == Kind::RunLength) {
      std::vector<uint8_t> stream = encodeRunLength(image);
      writeVarInt(records, static_cast<uint32_t>(stream.size()));
      records.insert(records.end(), stream.begin(), stream.end());
      continue;
    }

    // A ready-made JPEG is taken as it is, without the colour filling, but its mask still comes
    // from the picture's alpha.
    std::vector<uint8_t> jpeg = p.jpeg.empty() ? encodeJpeg(withHiddenColoursFilled(image)) : p.jpeg;
    if (jpeg.empty()) {
      error = where + "libjpeg could not encode it";
      return false;
    }
    if (!checkJpegHeader(jpeg, image.width, image.height, error)) {
      error = where + error;
      return false;
    }
    // Every body is decoded behind the first image's header, so all headers
    // must be that one but for the frame size.
    bool first = sharedHeader.empty();
    // This is the first JPEG picture, not necessarily picture 0; run-length pictures before it
    // leave the shared header empty.
    if (first) {
      sharedHeader.assign(jpeg.begin(), jpeg.begin() + kJpegHeaderSize);
    } else {
      for (size_t i = 0; i < kJpegHeaderSize; ++i) {
        bool frameSize = i >= kJpegFrameSizeOffset && i < kJpegFrameSizeOffset + kJpegFrameSizeBytes;
        if (!frameSize && jpeg[i] != sharedHeader[i]) {
          error = where + "its JPEG header differs from the first JPEG image's at byte " + std::to_string(i) +
                  " (another quality or other tables?)";
          return false;
        }
      }
    }
    std::vector<uint8_t> mask = encodeMask(image);
    size_t body = jpeg.size() - kJpegHeaderSize;
    longestBody = std::max(longestBody, body);
    // The first JPEG is stored whole and later ones without their header, and the length says what
    // is stored: with a 1000-byte body, 1623 for the first and 1000 for a later one.
    writeVarInt(records, static_cast<uint32_t>(first ? jpeg.size() : body));
    writeVarInt(records, static_cast<uint32_t>(mask.size()));
    records.insert(records.end(), jpeg.begin() + (first ? 0 : static_cast<long>(kJpegHeaderSize)), jpeg.end());
    records.insert(records.end(), mask.begin(), mask.end());
  }

  std::vector<uint8_t> file;
  writeVarInt(file, static_cast<uint32_t>(pictures.size()));
  // The size of the largest JPEG once header and body are joined, or 0 if no picture is a JPEG.
  writeVarInt(file, static_cast<uint32_t>(sharedHeader.empty() ? 0 : kJpegHeaderSize + longestBody));
  file.insert(file.end(), records.begin(), records.end());
  out = std::move(file);
  return true;
}

}  // namespace ilib
