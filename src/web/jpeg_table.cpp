// jpeg_table.cpp -- reading, writing and looking up the table of JPEG pictures decoded ahead.
#include "web/jpeg_table.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps the pixels of all pictures in one array, with entries that hold offsets into it, so the
// two are filled and cleared together. Tables come in through load and parse, single pictures
// through add, and serialize writes the layout that parse reads. A lookup hashes the stream, and
// decode copies out the pixels of the entry that matches.
constexpr char kMagic[8] = {'T', 'V', 'J', 'P', 'E', 'G', 'S', '1'};

uint32_t read32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; i++) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// Stored tables hold these digests, so a change here would make lookups in existing files fail.
uint64_t fnv1a64(const uint8_t* bytes, size_t size) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size; i++) {
    h ^= bytes[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

bool JpegTable::load(const std::string& path) {
  entries_.clear();
  pixels_.clear();
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  // No more than the largest table that could hold kMaxEntries pictures is read.
  constexpr size_t kMaxFile = size_t{64} << 20;
  for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) {
    if (bytes.size() + n > kMaxFile) {
      std::fclose(in);
      return false;
    }
    bytes.insert(bytes.end(), block, block + n);
  }
  // fread returns 0 at the end and on an error alike, so the stream is asked which it was before
  // it is closed.
  bool readWhole = !std::ferror(in);
  std::fclose(in);
  return readWhole && parse(bytes.data(), bytes.size());
}

bool JpegTable::parse(const uint8_t* bytes, size_t size) {
  entries_.clear();
  pixels_.clear();
  if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
  size_t pos = sizeof kMagic;
  bool whole = true;
  while (pos < size) {
    // An entry's header takes 4 + 8 + 4 = 16 bytes. The magic alone passes as an empty table.
    if (size - pos < 16 || entries_.size() >= kMaxEntries) {
      whole = false;
      break;
    }
    Entry e;
    e.length = read32(bytes + pos);
    e.digest = uint64_t{read32(bytes + pos + 4)} | uint64_t{read32(bytes + pos + 8)} << 32;
    e.pixelCount = read32(bytes + pos + 12);
    pos += 16;
    // Dividing the bytes left avoids overflow in pixelCount * 4: with 10 left, 10 / 4 = 2, so a
    // count of 3 is refused.
    if (e.pixelCount == 0 || e.pixelCount > kMaxPixels || (size - pos) / 4 < e.pixelCount) {
      whole = false;
      break;
    }
    e.firstPixel = pixels_.size();
    for (uint32_t i = 0; i < e.pixelCount && whole; i++, pos += 4) {
      uint32_t pixel = read32(bytes + pos);
      // The decoder gives colours alone: a top byte is a damaged table.
      whole = pixel <= 0xFFFFFFu;
      pixels_.push_back(static_cast<int32_t>(pixel));
    }
    entries_.push_back(e);
  }
  if (!whole) {
    entries_.clear();
    pixels_.clear();
    return false;
  }
  return true;
}

// Compares length and digest, not the stream itself. The result points into entries_, so it holds
// only until the table next changes.
const JpegTable::Entry* JpegTable::find(const uint8_t* stream, int32_t length) const {
  if (!stream || length <= 0) return nullptr;
  uint64_t digest = fnv1a64(stream, static_cast<size_t>(length));
  for (const Entry& e : entries_) {
    if (e.length == static_cast<uint32_t>(length) && e.digest == digest) return &e;
  }
  return nullptr;
}

bool JpegTable::decode(const uint8_t* stream, int32_t length, int32_t* pixels, int32_t pixelCount) const {
  const Entry* e = find(stream, length);
  // The counts must be equal, since the copy below writes the entry's full count into the caller's
  // buffer.
  if (!e || !pixels || pixelCount <= 0 || e->pixelCount != static_cast<uint32_t>(pixelCount)) return false;
  std::memcpy(pixels, pixels_.data() + e->firstPixel, sizeof(int32_t) * e->pixelCount);
  return true;
}

void JpegTable::add(const uint8_t* stream, int32_t length, const int32_t* pixels, int32_t pixelCount) {
  if (!stream || length <= 0 || !pixels || pixelCount <= 0 || static_cast<uint32_t>(pixelCount) > kMaxPixels) return;
  // A stream already present keeps its first pixels.
  if (find(stream, length) || entries_.size() >= kMaxEntries) return;
  Entry e;
  e.digest = fnv1a64(stream, static_cast<size_t>(length));
  e.length = static_cast<uint32_t>(length);
  e.pixelCount = static_cast<uint32_t>(pixelCount);
  e.firstPixel = pixels_.size();
  // Clears the top byte, which parse would reject: 0xFF102030 is kept as 0x102030.
  for (int32_t i = 0; i < pixelCount; i++) pixels_.push_back(pixels[i] & 0xFFFFFF);
  entries_.push_back(e);
}

std::vector<uint8_t> JpegTable::serialize() const {
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  for (const Entry& e : entries_) {
    put32(&out, e.length);
    // The digest goes out low half first, the order in which parse joins it.
    put32(&out, static_cast<uint32_t>(e.digest));
    put32(&out, static_cast<uint32_t>(e.digest >> 32));
    put32(&out, e.pixelCount);
    for (uint32_t i = 0; i < e.pixelCount; i++) put32(&out, static_cast<uint32_t>(pixels_[e.firstPixel + i]));
  }
  return out;
}
