// vpolyterrain.cpp -- the height map from the course's polygon rows, its smoothing, surface queries and the textured overhead map.
#include "course/vpolyterrain.h"

#include <cassert>

#include "engine/vpicture.h"

namespace {

// Polygon rows per height-map row: a cell is two map pixels high.
constexpr int32_t kRowsPerCell = 2;
// A crossing's x (1/16 pixel) to its height-map column: whole pixels, halved.
constexpr int kCrossingColumnShift = 5;
// What a surface without a usable ground texture is drawn with: black.
const int32_t kNoTexture[kGroundTextureTexels] = {};

}  // namespace

VpolyTerrain::VpolyTerrain() {
  // Every query must find its tables even before the first course is read:
  // one fill (0) and a flat map.
  setPaletteSize(1);
  heights = ByteArray(kHeightMapCells);
}

void VpolyTerrain::setPaletteSize(int32_t n) {
  Vpolyn::setPaletteSize(n);
  friction = IntArray(palette.length);
  bounce = IntArray(palette.length);
}

void VpolyTerrain::setSurface(int32_t index, Fixed frictionValue, Fixed bounceValue) {
  if (index < 0 || index >= friction.length) return;
  friction[index] = frictionValue;
  bounce[index] = bounceValue;
}

int32_t VpolyTerrain::shade(int32_t colour, int32_t amount) { return shadeColour(colour, amount); }

void VpolyTerrain::blurTranspose(ByteArray dst, ByteArray src, int32_t rowLength, int32_t rows) {
  int32_t n = rowLength;
  if (n < 2 || rows < 1 || static_cast<int64_t>(n) * rows > src.length ||
      static_cast<int64_t>(n) * rows > dst.length) {
    return;
  }
  const uint8_t* s = src.data;
  uint8_t* d = dst.data;
  for (int32_t j = 0; j < rows; ++j, s += n) {
    d[j] = static_cast<uint8_t>((3 * s[0] + s[1]) >> 2);
    for (int32_t k = 1; k < n - 1; ++k) {
      d[k * rows + j] = static_cast<uint8_t>((s[k - 1] + 2 * s[k] + s[k + 1]) >> 2);
    }
    d[(n - 1) * rows + j] = static_cast<uint8_t>((3 * s[n - 1] + s[n - 2]) >> 2);
  }
}

void VpolyTerrain::smoothHeights(ByteArray heightMap, ByteArray scratch) {
  blurTranspose(scratch, heightMap, kHeightMapSide, kHeightMapSide);
  blurTranspose(heightMap, scratch, kHeightMapSide, kHeightMapSide);
}

void VpolyTerrain::buildHeightMap() {
  if (heights.empty()) heights = ByteArray(kHeightMapCells);
  uint8_t* map = heights.data;
  int32_t rows = rowLimit();
  uint8_t outside = static_cast<uint8_t>(palette.empty() ? 0 : palette[0]);
  for (int32_t k = 0; k < kHeightMapSide; ++k) {
    uint8_t* row = map + k * kHeightMapSide;
    uint8_t c = outside;
    int32_t d = 0;
    // Both polygon rows of the cell row, walked as one list in store order:
    // the second row's crossings lie left of the first's end, so they add
    // nothing but the fill that follows them, and that fill is what the
    // columns right of the first row's last crossing take.
    int32_t first = kRowsPerCell * k;
    if (first < rows) {
      int32_t last = first + kRowsPerCell < rows ? first + kRowsPerCell : rows;
      int32_t end = rowStart[last];
      for (int32_t i = rowStart[first]; i < end; ++i) {
        int32_t word = edges[i];
        int32_t col = (crossingX(word) >> kCrossingColumnShift) & 0xFF;
        for (; d < col; ++d) row[d] = c;
        c = static_cast<uint8_t>(palette[crossingFill(word)]);
      }
    }
    for (; d < kHeightMapSide; ++d) row[d] = c;
  }
  ByteArray scratch(kHeightMapCells);
  smoothHeights(heights, scratch);
  smoothHeights(heights, scratch);
  outsideHeight = map[0] << kHeightByteShift;
}

int32_t VpolyTerrain::surfaceAt(Fixed x, Fixed z) {
  if (x < 0 || x >= widthFixed || z < 0 || z >= heightFixed) return textureIndex[0];
  return textureIndex[fillAt(x, z)];
}

void VpolyTerrain::draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t x0, int32_t y0,
                        int32_t x1, int32_t y1) {
  (void)bufferHeight;
  // Not laid out yet: there is no scale to draw at.
  if (drawScale <= 0 || x0 >= x1) return;
  // Map pixels per screen pixel, Fixed.
  int32_t step = 0x40000000 / drawScale;
  cachedRow = -1;
  int32_t* out = pixels.data;
  // The texture of the span being drawn; a kind with no usable picture
  // (no library, no such image, fewer than 32 x 32 texels) draws black.
  Ref<Vpicture> texture;
  const int32_t* texels = nullptr;
  int32_t sy = (y0 - top) * step;
  for (int32_t y = y0; y < y1; ++y, sy += step) {
    int32_t textureRow = ((sy >> 14) & (kGroundTextureSide - 1)) * kGroundTextureSide;
    int32_t row = sy >> kFixedShift;
    bool rowInside = sy >= 0 && sy < heightFixed;
    int32_t* p = out + y * stride + x0;
    int32_t sx = (x0 - left) * step;
    for (int32_t x = x0; x < x1; ++x, sx += step) {
      int32_t xs = sx >> 11;
      if (!(cachedRow == row && cachedSpanStart <= xs && xs < cachedSpanEnd) || texels == nullptr) {
        // The clip lies inside the sprite, so the point is on the map; the
        // test keeps a rounding at the far edge from leaving the rows.
        int32_t fill = rowInside && sx >= 0 && sx < widthFixed ? fillIndexAt(sx, sy) : 0;
        texture = textureLibrary ? textureLibrary->getDecodedImage(textureIndex[fill]) : Ref<Vpicture>();
        texels = texture && texture->pixels.length >= kGroundTextureTexels ? texture->pixels.data : kNoTexture;
      }
      int32_t texel = texels[textureRow + ((sx >> 14) & (kGroundTextureSide - 1))];
      Fixed v = heightAt(sx, sy);
      Fixed w = heightAt(sx + kFixedOne, sy + kFixedOne);
      int32_t a = (v - w) >> 1;
      if (a != 0) texel = shade(texel, a);
      *p++ = texel;
    }
  }
}
