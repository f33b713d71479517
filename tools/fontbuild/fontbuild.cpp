// fontbuild.cpp -- rasterises a scalable font with FreeType into the game's run-length bitmap font file.
//
//   fontbuild FONT.ttf PIXEL_SIZE LINE_HEIGHT OUT.bin
//
// Characters 33-126 get one glyph each, exactly `advance` columns wide and
// starting at the top of the line; the space is only a width. Intensities are
// FreeType's anti-aliased coverage in 16 levels (0 transparent, 15 full).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/varint_writer.h"

namespace {

constexpr int kFirstChar = 33;
constexpr int kLastChar = 126;
constexpr int kFullIntensity = 15;
// Thin strokes of small text vanish under a linear mapping; a mild gamma
// keeps them visible without thickening the stems.
constexpr double kCoverageGamma = 0.8;
// The narrowest space. The highlighted style's drop shadow takes one column
// of every gap, and the glyphs' ink reaches the edges of their cells (what
// overhangs is folded in), so a space of three pixels (the smallest font's
// own) left two clear columns between words, which read as none: the
// highlighted "New game" read as one word.
constexpr int kMinSpaceWidth = 4;

struct Glyph {
  int advance = 0;
  std::vector<uint8_t> runs;
};

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "fontbuild: %s\n", message.c_str());
  std::exit(1);
}

int intensityOf(unsigned coverage) {
  if (coverage == 0) return 0;
  double level = std::pow(coverage / 255.0, kCoverageGamma) * kFullIntensity;
  return std::clamp(static_cast<int>(std::lround(level)), 1, kFullIntensity);
}

// Runs of equal intensity over the row-major bitmap, each at most 16 pixels
// (a count of 16 is written as 0). Trailing transparent pixels are dropped:
// the glyph's height is however many rows its runs fill.
std::vector<uint8_t> encodeRuns(const std::vector<uint8_t>& levels) {
  size_t end = levels.size();
  while (end > 0 && levels[end - 1] == 0) --end;
  std::vector<uint8_t> runs;
  for (size_t i = 0; i < end;) {
    size_t n = 1;
    while (i + n < end && n < 16 && levels[i + n] == levels[i]) ++n;
    runs.push_back(static_cast<uint8_t>(((n & 15) << 4) | levels[i]));
    i += n;
  }
  return runs;
}

void loadChar(FT_Face face, int ch) {
  if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
    fail("cannot render character " + std::to_string(ch));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) fail("usage: fontbuild FONT.ttf PIXEL_SIZE LINE_HEIGHT OUT.bin");
  const char* fontPath = argv[1];
  int pixelSize = std::atoi(argv[2]);
  int lineHeight = std::atoi(argv[3]);
  const char* outPath = argv[4];
  if (pixelSize < 4 || lineHeight < 4) fail("pixel size and line height must be 4 or more");

  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library)) fail("cannot start FreeType");
  if (FT_New_Face(library, fontPath, 0, &face)) fail(std::string("cannot open ") + fontPath);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))) fail("cannot set the pixel size");

  // The ink of the printable characters, so the baseline can centre it in the line.
  int inkTop = 0;
  int inkBottom = 0;
  for (int ch = kFirstChar; ch <= kLastChar; ++ch) {
    loadChar(face, ch);
    FT_GlyphSlot slot = face->glyph;
    inkTop = std::max(inkTop, slot->bitmap_top);
    inkBottom = std::min(inkBottom, slot->bitmap_top - static_cast<int>(slot->bitmap.rows));
  }
  int baseline = (lineHeight - (inkTop - inkBottom)) / 2 + inkTop;

  std::vector<Glyph> glyphs;
  for (int ch = kFirstChar; ch <= kLastChar; ++ch) {
    loadChar(face, ch);
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) fail("expected an anti-aliased bitmap");
    Glyph glyph;
    glyph.advance = std::max(1, static_cast<int>((slot->advance.x + 32) >> 6));
    std::vector<uint8_t> levels(static_cast<size_t>(glyph.advance) * lineHeight, 0);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      int y = baseline - slot->bitmap_top + static_cast<int>(row);
      if (y < 0 || y >= lineHeight) continue;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        // Overhangs past the advance are folded into the edge column so no
        // ink is lost and the glyph stays exactly `advance` wide.
        int x = std::clamp(slot->bitmap_left + static_cast<int>(col), 0, glyph.advance - 1);
        uint8_t level = static_cast<uint8_t>(intensityOf(bitmap.buffer[row * bitmap.pitch + col]));
        uint8_t& cell = levels[static_cast<size_t>(y) * glyph.advance + x];
        cell = std::max(cell, level);
      }
    }
    glyph.runs = encodeRuns(levels);
    glyphs.push_back(std::move(glyph));
  }

  loadChar(face, ' ');
  int spaceWidth = std::max(kMinSpaceWidth, static_cast<int>((face->glyph->advance.x + 32) >> 6));

  std::vector<uint8_t> out;
  writeVarInt(out, static_cast<uint32_t>(spaceWidth));
  writeVarInt(out, static_cast<uint32_t>(lineHeight));
  writeVarInt(out, static_cast<uint32_t>(baseline));  // kept for tools; the game ignores it
  writeVarInt(out, kFirstChar);
  writeVarInt(out, kLastChar);
  uint32_t total = 0;
  for (const Glyph& g : glyphs) {
    writeVarInt(out, static_cast<uint32_t>(g.runs.size()));
    if (!g.runs.empty()) writeVarInt(out, static_cast<uint32_t>(g.advance));
    total += static_cast<uint32_t>(g.runs.size());
  }
  writeVarInt(out, total);
  for (const Glyph& g : glyphs) out.insert(out.end(), g.runs.begin(), g.runs.end());

  FT_Done_Face(face);
  FT_Done_FreeType(library);

  // Written beside the target and renamed, so a failed build leaves no torn file.
  std::string temp = std::string(outPath) + ".tmp";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) fail(std::string("cannot write ") + temp);
  bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  ok = (std::fclose(file) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), outPath) != 0) {
    std::remove(temp.c_str());
    fail(std::string("cannot write ") + outPath);
  }
  return 0;
}
