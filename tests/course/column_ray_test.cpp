// column_ray_test.cpp -- the course view's column ray kernels on their own: landing on flat ground, filling a column.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "course/column_ray.h"

namespace {

constexpr int32_t kGroundByte = 40;
constexpr Fixed kGround = kGroundByte << kHeightByteShift;  // 5.0
constexpr int32_t kHorizon = 100;

struct FlatMap {
  std::vector<uint8_t> cells = std::vector<uint8_t>(kHeightMapCells, kGroundByte);
  std::vector<uint8_t> sloping = std::vector<uint8_t>(kHeightMapCells, 0);
  MarchHeights heights() const { return {cells.data(), sloping.data(), kGround}; }
};

// The ray of a screen row below the horizon, marched as the course view
// marches it (stride out while clear, doubling; back off a step that went
// more than a row deep), lands where that row meets flat ground: distance =
// eye height x 512 / rows below the horizon, in base steps of 1/16 unit.
TEST(ColumnRay, LandsWhereTheRowMeetsFlatGround) {
  FlatMap map;
  const MarchHeights heights = map.heights();
  const Fixed eye = 4 * kFixedOne;
  for (int32_t below : {5, 8, 20, 64, 200}) {
    ColumnRay ray = ColumnRay::start(256 * kFixedOne, kGround + eye, 400 * kFixedOne, kFixedOne, 0, 120, 120,
                                     kHorizon, kHorizon + below);
    const double meets = 16.0 * (eye / double(kFixedOne)) * 512.0 / below;
    int32_t backOffs = 0;
    for (;;) {
      ray.advance(heights);
      if (ray.belowGround()) {
        if (!ray.tooDeep()) break;
        ray.backOff();
        ++backOffs;
        continue;
      }
      ray.lengthen();
      ASSERT_FALSE(ray.pastTheEnd()) << below << " rows below the horizon never landed";
    }
    EXPECT_GE(ray.reach, meets - 1) << below;
    EXPECT_LE(ray.reach - ray.stepLength, meets + 1) << below;
    // Landed no more than a screen row deep (or at the shortest step).
    EXPECT_TRUE(ray.stepLength == 1 || ray.ground - ray.height <= (ray.reach - ray.stepLength) * kRowRise) << below;
    // Near the camera a row is a small height: the long steps that reach
    // it overshoot by more and are backed off.
    if (below >= 64) {
      EXPECT_GT(backOffs, 0) << below;
    }
    EXPECT_EQ(ray.depthByte(), (ray.reach - 1) >> kDepthByteShift);
  }
}

// A landed ray fills its column upward while the ground is above the row's
// ray; a column full to row top ends the march and writes nothing above it.
TEST(ColumnRay, FillsUpToTheGroundOrTheTopAndNoFurther) {
  struct Case {
    Fixed ground;  // under the ray, relative to the camera
    int32_t top;
    int32_t rowsWritten;
    bool full;
  };
  // At 32 units out (512 base steps), one row is 1/16 unit of height; the
  // ray of row 110 is 10 rows (0.625) below the eye.
  const Case cases[] = {
      {-10 * kFixedOne / 16 + 1, 0, 1, false},  // the ground just above the ray: one row
      {-5 * kFixedOne / 16, 0, 6, false},   // up to the ground's own row
      {8 * kFixedOne, 0, 110, true},        // a wall high over the eye: every row to the top
      {8 * kFixedOne, 105, 5, true},        // the same, clipped at row 105
  };
  for (const Case& k : cases) {
    const Fixed eye = 20 * kFixedOne;
    ColumnRay ray = ColumnRay::start(0, eye, 0, kFixedOne, 0, 0, 0, kHorizon, 110);
    for (int32_t s = kRayStart; s < 512; ++s) ray.stepAhead();
    ray.ground = eye + k.ground;
    ASSERT_TRUE(ray.belowGround());
    std::vector<int32_t> column(111, 0);
    ray.fillRows(0x7ABCDEF, column.data(), 1, k.top);
    int32_t written = 0;
    for (int32_t row = 0; row < 111; ++row) {
      if (column[row] == 0) continue;
      ++written;
      EXPECT_GE(row, ray.row) << "row " << row << " written above the ray's highest row";
      EXPECT_GE(row, k.top);
    }
    EXPECT_EQ(written, k.rowsWritten) << "ground " << k.ground << ", top " << k.top;
    EXPECT_EQ(ray.row, 110 - k.rowsWritten);
    EXPECT_EQ(ray.pastTheEnd(), k.full);
  }
}

}  // namespace
