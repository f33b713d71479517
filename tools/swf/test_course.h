// test_course.h -- a small course drawn for tests, benchmarks and screenshots: fairway, a green on a hill, a pond, bunkers, rough.
#pragma once

#include <cstdint>
#include <vector>

namespace test_course {

// Places on the 512 x 512 map, in map pixels (x right, z down), that tests
// shoot from and look at. The ground at every start is flat at height byte
// 128, so shots from them differ only in the surface.
constexpr int32_t kSize = 512;
// Fairway: a straight run up the middle from its bottom end to the hill.
constexpr int32_t kFairwayStartX = 250;
constexpr int32_t kFairwayStartZ = 420;
// Rough: the same run, at the right of the map, clear of everything.
constexpr int32_t kRoughStartX = 440;
constexpr int32_t kRoughStartZ = 470;
// The green sits on top of a hill of rings rising toward it.
constexpr int32_t kGreenX = 256;
constexpr int32_t kGreenZ = 90;
constexpr int32_t kGreenRadius = 24;
constexpr int32_t kHillRadius = 64;
constexpr int32_t kGreenHeight = 172;  // height byte on the green
// The pond, lower than the ground around it.
constexpr int32_t kPondX = 130;
constexpr int32_t kPondZ = 300;
constexpr int32_t kPondHeight = 110;
// The sand beside the green and the tee.
constexpr int32_t kBunkerX = 372;
constexpr int32_t kBunkerZ = 100;
constexpr int32_t kTeeX = 256;
constexpr int32_t kTeeZ = 453;

// The course as an uncompressed SWF file the game's shape reader reads.
std::vector<uint8_t> bytes();

}  // namespace test_course
