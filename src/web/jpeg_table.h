// jpeg_table.h -- the image library's JPEG pictures decoded ahead by the desktop's decoder, looked up by their stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The browser build has no JPEG decoder of its own that gives the desktop's
// pixels to the bit, and a replay must show the same frames in both. So the
// build decodes every JPEG stream the game will ask for with the desktop's
// decoder and ships the results in one file; the page's device hands them
// out by the stream's bytes. A stream that is not in the table is a failed
// decode, as a damaged one is on the desktop.
//
// File: the magic "TVJPEGS1", then for each entry: the stream's length and
// its 64-bit FNV-1a digest, the pixel count, and the pixels (each 32 bits,
// 0xRRGGBB, the top byte 0). Every number is little-endian.
class JpegTable {
 public:
  static constexpr uint32_t kMaxPixels = 4u << 20;  // one picture: 4 M pixels, more than any screen's
  static constexpr uint32_t kMaxEntries = 4096;

  // Replaces the table with the file's; false (and an empty table) when the
  // file is missing, damaged or truncated anywhere.
  bool load(const std::string& path);
  bool parse(const uint8_t* bytes, size_t size);

  // Writes the entry's pixels when the stream is in the table with exactly
  // this many pixels; false (and nothing written) otherwise.
  bool decode(const uint8_t* stream, int32_t length, int32_t* pixels, int32_t pixelCount) const;

  // The build's side: one decoded stream.
  void add(const uint8_t* stream, int32_t length, const int32_t* pixels, int32_t pixelCount);
  std::vector<uint8_t> serialize() const;

  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    uint64_t digest = 0;
    uint32_t length = 0;
    uint32_t pixelCount = 0;
    size_t firstPixel = 0;  // into pixels_
  };
  const Entry* find(const uint8_t* stream, int32_t length) const;

  std::vector<Entry> entries_;
  std::vector<int32_t> pixels_;
};

// 64-bit FNV-1a of the bytes.
uint64_t fnv1a64(const uint8_t* bytes, size_t size);
