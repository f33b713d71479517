// vpolyterrain.h -- VpolyTerrain, the course: surfaces and coefficients per fill, the smoothed height map, the overhead map.
#pragma once

#include <cstdint>
#include <cstring>

#include "course/surface_kind.h"
#include "course/vpolyn.h"
#include "runtime/arrays.h"
#include "runtime/fixed.h"

// The height map: 256 x 256 cells of two map pixels each, one byte a cell.
constexpr int32_t kHeightMapSide = 256;
constexpr int32_t kHeightMapCells = kHeightMapSide * kHeightMapSide;
// A height byte h is the height h << 12 (1/8 unit a step, 255 about 31.9).
constexpr int kHeightByteShift = 12;
// Ground textures are read as 32 x 32 texels, two to a map pixel.
constexpr int32_t kGroundTextureSide = 32;
constexpr int32_t kGroundTextureTexels = kGroundTextureSide * kGroundTextureSide;

// A Vpolyn whose fills are the regions of the course map. Once the course
// loader has assigned the fills, palette[i] is fill i's height byte and
// textureIndex[i] its surface kind (1-7); friction and bounce are the
// ball's coefficients on it. buildHeightMap then derives the height map
// from the fills' heights.
//
// Queries (heightAt, surfaceAt) are answered anywhere: outside the map they
// give outsideHeight and the surface of fill 0. A terrain that has never
// had a course has one fill (0) and a flat height map of zeros.
class VpolyTerrain : public Vpolyn {
 public:
  // The first coordinate (Fixed, as unsigned) whose cell has no right or
  // lower neighbour in the map: cell 255.
  static constexpr uint32_t kOutsideCoordinate = static_cast<uint32_t>(kHeightMapSide - 1) << 16;

  VpolyTerrain();

  // Two blurTranspose passes: heights into scratch, then back, so the map is
  // blurred once along each axis and keeps its orientation.
  virtual void smoothHeights(ByteArray heights, ByteArray scratch);
  // Smooths each row of src with 1-2-1 weights (an end weighted 3-1 with its
  // neighbour) and writes it as a column of dst. Arrays too short for
  // rowLength x rows, or rows shorter than two, are left alone.
  virtual void blurTranspose(ByteArray dst, ByteArray src, int32_t rowLength, int32_t rows);
  // The surface kind of the fill at the point; textureIndex[0] outside the map.
  virtual int32_t surfaceAt(Fixed x, Fixed z);
  // Called by the course loader after the fills have their heights: fills
  // the height map from each pair of polygon rows, smooths it twice and
  // sets outsideHeight.
  virtual void buildHeightMap();
  virtual void setSurface(int32_t index, Fixed friction, Fixed bounce);
  // Brightens (amount > 0) or darkens a colour by amount (Q15, held to
  // +-0.5) of each channel; the top byte of the result is 0.
  virtual int32_t shade(int32_t colour, int32_t amount);

  // Also new zeroed friction and bounce tables of n entries.
  void setPaletteSize(int32_t n) override;
  // The overhead map: the ground texture of each surface, two texels a map
  // pixel, brighter where the ground falls toward the lower right.
  void draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t x0, int32_t y0, int32_t x1,
            int32_t y1) override;

  // The ground height at a world point, interpolated between the four cells
  // around it with 12-bit fractions. Called for every physics sub-step and
  // every sample of the course view, so a flat cell returns after four byte
  // reads. The usable area is 0 <= x, z <= 0xFEFFFF; anything else (cell 255
  // and beyond, or negative) is outsideHeight.
  Fixed heightAt(Fixed x, Fixed z) const { return heightAtCells(heights.data, outsideHeight, x, z); }

  // heightAt on a map given by its cells and its outside height, so that
  // the course view's march can hold both in registers.
  static Fixed heightAtCells(const uint8_t* cells, Fixed outside, Fixed x, Fixed z) {
    // Taken as unsigned, a negative coordinate is beyond cell 254 too.
    uint32_t ux = static_cast<uint32_t>(x);
    uint32_t uz = static_cast<uint32_t>(z);
    if (isOutside(ux, uz)) return outside;
    const uint8_t* cell = cells + cellIndex(ux, uz);
    // A flat cell: both rows alike, and each row's two bytes alike (in
    // either byte order), tested on two 16-bit reads.
    uint16_t upperRow;
    uint16_t lowerRow;
    std::memcpy(&upperRow, cell, 2);
    std::memcpy(&lowerRow, cell + kHeightMapSide, 2);
    if (upperRow == lowerRow && (upperRow >> 8) == (upperRow & 0xFF)) return (upperRow & 0xFF) << kHeightByteShift;
    return blendCell(cell, x, z);
  }

  // Whether the point (x, z), taken as unsigned, has the outside height;
  // else the index of its cell (its upper left corner) in the height map.
  static bool isOutside(uint32_t ux, uint32_t uz) { return ux >= kOutsideCoordinate || uz >= kOutsideCoordinate; }
  static int32_t cellIndex(uint32_t ux, uint32_t uz) { return static_cast<int32_t>((ux >> 16) + ((uz >> 8) & 0xFF00)); }

  // The height at (x, z) interpolated between cell's four corners, with
  // no shortcut for a flat cell (which gives its corners' height).
  static Fixed blendCell(const uint8_t* cell, Fixed x, Fixed z) {
    int32_t h00 = cell[0];
    int32_t h10 = cell[1];
    int32_t h01 = cell[kHeightMapSide];
    int32_t h11 = cell[kHeightMapSide + 1];
    int32_t fx = (x >> 4) & 0xFFF;
    int32_t fz = (z >> 4) & 0xFFF;
    // No more shortcuts: a zero difference adds nothing anyway, and on
    // sloping ground such tests are branches guessed wrong.
    int32_t top = (h00 << kHeightByteShift) + (h10 - h00) * fx;
    int32_t bottom = (h01 << kHeightByteShift) + (h11 - h01) * fx;
    // The rows can differ by up to 255 << 12, and that times a 12-bit
    // fraction needs more than 32 bits.
    return top + static_cast<int32_t>((static_cast<int64_t>(bottom - top) * fz) >> kHeightByteShift);
  }

  // shade's arithmetic, inline for the course view's every sample.
  static int32_t shadeColour(int32_t colour, int32_t amount) {
    // Never more than half a channel's value either way.
    constexpr int32_t kShadeLimit = 0x4000;
    if (amount > kShadeLimit) amount = kShadeLimit;
    if (amount < -kShadeLimit) amount = -kShadeLimit;
    int32_t result = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
      int32_t c = (colour >> shift) & 0xFF;
      c += (c * amount) >> kFixedShift;
      if (c < 0) c = 0;
      if (c > 255) c = 255;
      result |= c << shift;
    }
    return result;
  }

  IntArray friction;  // Q15 per fill: how much of the sliding speed the surface takes
  IntArray bounce;    // Q15 per fill: restitution; 0 on every course surface
  // Row-major, cell (cx, cz) at cx + 256 cz covers x in [2 cx, 2 cx + 2) and
  // z in [2 cz, 2 cz + 2) map pixels.
  ByteArray heights;
  Fixed outsideHeight = 0;  // heights[0] << 12
};
