// plain_renderer.h -- the yardstick for the course view: a plain height-map renderer in fixed point, marched distance by distance.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "engine/vilib.h"
#include "engine/vpicture.h"

namespace bench {

// What a careful engineer writes for the same picture without any of the
// course view's machinery: the game's camera (column c's ray is forward +
// (c - w/2)/512 x right), the distance growing 1 % a step (at most 2 units)
// from 9 to 511 units, and at each distance every column in turn, so that
// neighbouring columns read neighbouring cells. The height is blended
// bilinearly from the byte height map and the colour from a colour map
// made once (each texel its surface's texture, shaded by the slope as the
// game shades it; the putting surface unfiltered), both padded by a ring of
// outside ground and read at clamped coordinates, so the edges need no
// branch. A y-buffer per column; a sample that shows fills its rows as a
// run; the sky rows every column shares are written a row at a time.
// Integer throughout, scalar, built with the project's flags.
class PlainRenderer {
 public:
  explicit PlainRenderer(const Vterrain& view)
      : heights_(static_cast<size_t>(kPaddedCells) * kPaddedCells),
        colours_(static_cast<size_t>(kPaddedTexels) * kPaddedTexels) {
    VpolyTerrain& course = *view.terrain;
    uint8_t outside = static_cast<uint8_t>(std::clamp(course.outsideHeight >> kHeightByteShift, 0, 255));
    std::fill(heights_.begin(), heights_.end(), outside);
    for (int32_t cz = 0; cz < kHeightMapSide; ++cz) {
      for (int32_t cx = 0; cx < kHeightMapSide; ++cx) {
        heights_[static_cast<size_t>(cz + 1) * kPaddedCells + cx + 1] = course.heights[cz * kHeightMapSide + cx];
      }
    }
    Vilib* textures = view.groundTextures.get();
    auto textureOf = [&](int32_t kind) -> const int32_t* {
      Ref<Vpicture> picture = textures ? textures->getDecodedImage(kind) : nullptr;
      if (!picture || picture->pixels.length < kGroundTextureTexels) return nullptr;
      return picture->pixels.data;
    };
    // Off the map: the outside surface's mean colour, flat.
    const int32_t* outsideTexture = textureOf(course.textureIndex[0]);
    uint32_t ring = 0x808080;
    if (outsideTexture) {
      uint32_t sum[3] = {};
      for (int32_t k = 0; k < kGroundTextureTexels; ++k) {
        for (int32_t b = 0; b < 3; ++b) sum[b] += (static_cast<uint32_t>(outsideTexture[k]) >> (8 * b)) & 0xFF;
      }
      ring = 0;
      for (int32_t b = 0; b < 3; ++b) ring |= (sum[b] / kGroundTextureTexels) << (8 * b);
    }
    std::fill(colours_.begin(), colours_.end(), ring);
    for (int32_t tz = 0; tz < kColourSide; ++tz) {
      for (int32_t tx = 0; tx < kColourSide; ++tx) {
        Fixed x = tx << kTexelShift;
        Fixed z = tz << kTexelShift;
        int32_t kind = course.surfaceAt(x, z);
        const int32_t* texture = textureOf(kind);
        int32_t texel = texture ? texture[(tz & 31) * kGroundTextureSide + (tx & 31)] : 0x808080;
        int32_t slope = (course.heightAt(x, z) - course.heightAt(x + kFixedOne, z + kFixedOne)) >> 1;
        uint32_t colour = static_cast<uint32_t>(course.shade(texel, slope)) & 0xFFFFFF;
        if (kind == kSurfacePuttingGreen) colour |= kUnfiltered;
        colours_[static_cast<size_t>(tz + 1) * kPaddedTexels + tx + 1] = colour;
      }
    }
    for (Fixed d = 9 * kFixedOne; d < 511 * kFixedOne; d += std::min(d / 100, 2 * kFixedOne)) {
      steps_.push_back({d, (int64_t{Vterrain::kFocalLength} << 32) / d});
    }
  }

  // The view's camera and horizon; out has w x h pixels, skyRows h entries.
  void render(const Vterrain& view, int32_t* out, int32_t w, int32_t h, const int32_t* skyRows) {
    const Fixed camX = view.worldX;
    const Fixed camY = view.worldY;
    const Fixed camZ = view.worldZ;
    const int64_t cosH = view.headingCos;
    const int64_t sinH = view.headingSin;
    const int32_t horizon = view.horizon;
    yBuffer_.assign(static_cast<size_t>(w), h);
    rows_.resize(static_cast<size_t>(w));
    int32_t* yBuffer = yBuffer_.data();
    int32_t* rows = rows_.data();
    const uint8_t* heights = heights_.data();
    const uint32_t* colours = colours_.data();
    int32_t open = w;  // columns with rows left to draw
    for (const Step& step : steps_) {
      // Along the row of samples at this distance: column 0's point, then
      // 1/512 of the distance to the right per column.
      const Fixed acrossX = static_cast<Fixed>((step.distance * cosH) >> (kFixedShift + 9));
      const Fixed acrossZ = static_cast<Fixed>((step.distance * sinH) >> (kFixedShift + 9));
      const Fixed x0 = camX + static_cast<Fixed>((step.distance * sinH) >> kFixedShift) - (w / 2) * acrossX;
      const Fixed z0 = camZ - static_cast<Fixed>((step.distance * cosH) >> kFixedShift) - (w / 2) * acrossZ;
      Fixed x = x0;
      Fixed z = z0;
      const int64_t perRow = step.rowsPerUnit;
      const uint32_t depth = static_cast<uint32_t>(step.distance >> (kFixedShift + 1)) << 24;
      // First the row each column's sample would reach, then the columns
      // where it shows: the first loop has no branch to guess wrong.
      for (int32_t c = 0; c < w; ++c, x += acrossX, z += acrossZ) {
        // Padded coordinates, one cell (two units) in from the ring; off the
        // map on either side (below 0 they wrap round as unsigned) they are
        // held at the far ring.
        uint32_t hx = std::min(static_cast<uint32_t>(x + kCellWidth), kCellHigh);
        uint32_t hz = std::min(static_cast<uint32_t>(z + kCellWidth), kCellHigh);
        const uint8_t* cell = heights + (hz >> 16) * kPaddedCells + (hx >> 16);
        int32_t fx = (hx >> 8) & 0xFF;
        int32_t fz = (hz >> 8) & 0xFF;
        int32_t top = (cell[0] << 8) + (cell[1] - cell[0]) * fx;
        int32_t bottom = (cell[kPaddedCells] << 8) + (cell[kPaddedCells + 1] - cell[kPaddedCells]) * fx;
        // A height byte times 2^16, that is the Fixed height times 16.
        int32_t ground = (top << 8) + (bottom - top) * fz;
        int64_t rise = (ground >> 4) - camY;
        rows[c] = std::max(horizon - static_cast<int32_t>((rise * perRow) >> 32), 0);
      }
      for (int32_t c = 0; c < w; ++c) {
        int32_t y = rows[c];
        int32_t lowest = yBuffer[c];
        if (y >= lowest) continue;
        uint32_t value = colourAt(colours, x0 + c * acrossX, z0 + c * acrossZ) | depth;
        for (int32_t row = y; row < lowest; ++row) out[row * w + c] = static_cast<int32_t>(value);
        yBuffer[c] = y;
        if (y == 0) --open;
      }
      if (open == 0) break;
    }
    // Sky: the rows open in every column a row at a time, the rest down each column.
    int32_t shared = *std::min_element(yBuffer, yBuffer + w);
    for (int32_t row = 0; row < shared; ++row) std::fill_n(out + row * w, w, skyRows[row]);
    for (int32_t c = 0; c < w; ++c) {
      for (int32_t row = shared; row < yBuffer[c]; ++row) out[row * w + c] = skyRows[row];
    }
  }

 private:
  static constexpr int32_t kPaddedCells = kHeightMapSide + 2;
  static constexpr Fixed kCellWidth = 2 * kFixedOne;
  // The last padded coordinate whose cell has a right and lower neighbour.
  static constexpr uint32_t kCellHigh = ((kPaddedCells - 1) << 16) - 1;
  // Two texels a unit over the 512-unit map.
  static constexpr int32_t kColourSide = 1024;
  static constexpr int32_t kPaddedTexels = kColourSide + 2;
  static constexpr int kTexelShift = 14;
  static constexpr Fixed kTexelWidth = 1 << kTexelShift;
  static constexpr uint32_t kTexelHigh = ((kPaddedTexels - 1) << kTexelShift) - 1;
  // Marks a colour map texel of the putting surface, which is not filtered.
  static constexpr uint32_t kUnfiltered = 1u << 24;

  struct Step {
    int64_t distance;     // Fixed
    int64_t rowsPerUnit;  // 512 / distance, times 2^32
  };

  // The colour at (x, z): the four texels around it blended with 8-bit
  // weights, red and blue in one word and green in another.
  static uint32_t colourAt(const uint32_t* colours, Fixed x, Fixed z) {
    uint32_t tx = std::min(static_cast<uint32_t>(x + kTexelWidth), kTexelHigh);
    uint32_t tz = std::min(static_cast<uint32_t>(z + kTexelWidth), kTexelHigh);
    const uint32_t* t = colours + (tz >> kTexelShift) * kPaddedTexels + (tx >> kTexelShift);
    if (t[0] & kUnfiltered) return t[0] & 0xFFFFFF;
    uint32_t wx = (tx >> (kTexelShift - 8)) & 0xFF;
    uint32_t wz = (tz >> (kTexelShift - 8)) & 0xFF;
    auto blend = [](uint32_t a, uint32_t b, uint32_t wb) {
      uint32_t rb = ((a & 0xFF00FF) * (256 - wb) + (b & 0xFF00FF) * wb) >> 8;
      uint32_t g = ((a & 0xFF00) * (256 - wb) + (b & 0xFF00) * wb) >> 8;
      return (rb & 0xFF00FF) | (g & 0xFF00);
    };
    return blend(blend(t[0], t[1], wx), blend(t[kPaddedTexels], t[kPaddedTexels + 1], wx), wz);
  }

  std::vector<Step> steps_;
  std::vector<uint8_t> heights_;
  std::vector<uint32_t> colours_;
  std::vector<int32_t> yBuffer_;
  std::vector<int32_t> rows_;
};

}  // namespace bench
