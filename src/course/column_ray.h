// column_ray.h -- the course view's ray of one screen column and the small kernels that march it: step, lengthen, back off, fill rows.
#pragma once

#include <cstdint>

#include "course/vpolyterrain.h"
#include "runtime/fixed.h"

// The ray march counts distance in base steps of 1/16 world unit. Rays
// start 144 steps (9.0) out, a step grows to at most 32 base steps while
// the ray is clear of the ground, and the march ends at 8176 steps (511.0),
// whose depth byte (distance >> 5) is the last that fits.
constexpr int32_t kRayStart = 144;
constexpr int32_t kRayEnd = 8176;
constexpr int32_t kLongestStep = 32;
// Rise of a ray per base step for each screen row of offset from the horizon:
// one row is 1/512 of the distance, 1/16 unit is 2048 / 512 = 4.
constexpr int32_t kRowRise = 4;
constexpr int kDepthByteShift = 5;

// The height map as the march reads it: VpolyTerrain::heightAtCells with
// the flat-cell test one read of the cell's mark (nonzero where the cell's
// four corners differ) instead of two reads and two comparisons.
struct MarchHeights {
  const uint8_t* cells;
  const uint8_t* sloping;
  Fixed outside;

  Fixed at(Fixed x, Fixed z) const {
    uint32_t ux = static_cast<uint32_t>(x);
    uint32_t uz = static_cast<uint32_t>(z);
    if (VpolyTerrain::isOutside(ux, uz)) return outside;
    int32_t index = VpolyTerrain::cellIndex(ux, uz);
    if (!sloping[index]) return cells[index] << kHeightByteShift;
    return VpolyTerrain::blendCell(cells + index, x, z);
  }
};

// The ray of one column as the march carries it, all in Fixed world units.
// The ray is the one through the row just below the lowest written so far:
// each row filled lifts it by a row's rise. Its other counts follow from
// reach and stepLength, so they take no registers (the march has more live
// values than the processor has registers): the height of one screen row at
// the ground last landed on is (reach - stepLength) * kRowRise, the depth of
// a sample is reach - 1, and the march ends once reach + stepLength passes
// kRayEnd. The kernels are inline so that the fields stay in registers.
struct ColumnRay {
  Fixed x, z;          // where the ray is
  Fixed height;        // the ray's height there
  Fixed stepX, stepZ;  // the step's move over the ground
  Fixed rise;          // the step's change of height
  int32_t stepLength;  // base steps a step: 1 to kLongestStep
  int32_t reach;       // base steps from the camera to (x, z)
  Fixed ground;        // the ground height at (x, z), once a step has looked
  int32_t row;         // the highest row written; the clip's bottom while none

  // Column c's ray of a camera at (camX, camY, camZ) with the heading's
  // cosine and sine, in a view whose middle column is centre and whose eye
  // level is row horizon; the ray is that of row bottom, kRayStart out.
  static ColumnRay start(Fixed camX, Fixed camY, Fixed camZ, Fixed cosH, Fixed sinH, int32_t c, int32_t centre,
                         int32_t horizon, int32_t bottom) {
    ColumnRay r;
    int32_t a = (c - centre) * kRowRise;
    // One base step ahead: forward (sin, -cos) / 16 plus the column's
    // sideways share of (cos, sin).
    r.stepX = ((a * cosH) >> kFixedShift) - ((-sinH) >> 4);
    r.stepZ = ((a * sinH) >> kFixedShift) + ((-cosH) >> 4);
    r.rise = (horizon - bottom) * kRowRise;
    r.stepLength = 1;
    r.reach = kRayStart;
    r.x = camX + kRayStart * r.stepX;
    r.z = camZ + kRayStart * r.stepZ;
    r.height = camY + kRayStart * r.rise;
    r.ground = 0;
    r.row = bottom;
    return r;
  }

  // One step ahead, without a look at the ground.
  void stepAhead() {
    x += stepX;
    z += stepZ;
    height += rise;
    reach += stepLength;
  }
  // One step ahead and the ground there.
  void advance(const MarchHeights& heights) {
    stepAhead();
    ground = heights.at(x, z);
  }
  // Clear of the ground: the next step is twice as long, up to kLongestStep.
  void lengthen() {
    if (stepLength >= kLongestStep) return;
    stepX *= 2;
    stepZ *= 2;
    rise *= 2;
    stepLength *= 2;
  }
  // A long step went in too deep: back to where it began, and half as long.
  void backOff() {
    x -= stepX;
    z -= stepZ;
    height -= rise;
    reach -= stepLength;
    stepX >>= 1;
    stepZ >>= 1;
    rise >>= 1;
    stepLength >>= 1;
  }
  bool belowGround() const { return ground - height > 0; }
  // More than a screen row below the ground at a step longer than the shortest.
  bool tooDeep() const { return stepLength > 1 && ground - height > (reach - stepLength) * kRowRise; }
  // The next step would pass the march's end (also once the column is full).
  bool pastTheEnd() const { return reach + stepLength > kRayEnd; }
  // The top byte of a pixel found here: the distance in units of 2.
  int32_t depthByte() const { return (reach - 1) >> kDepthByteShift; }

  // Writes value up column (pixel i at column[i * stride]) from the row
  // above the lowest written, each row lifting the ray, while the ground is
  // above it. At row top the column is full: the march is made to end.
  void fillRows(int32_t value, int32_t* column, int32_t stride, int32_t top) {
    const Fixed rowHeight = (reach - stepLength) * kRowRise;
    do {
      if (row - 1 < top) {
        reach = kRayEnd;
        return;
      }
      height += rowHeight;
      rise += stepLength * kRowRise;
      --row;
      column[row * stride] = value;
    } while (ground > height);
  }
};
