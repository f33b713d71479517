// hazard_edges.cpp -- the kinds of the course's map pixels, and which look a water or sand sample of the course view takes near its edge.
#include "course/hazard_edges.h"

#include "runtime/integers.h"

void HazardEdges::markKinds(VpolyTerrain& course) {
  constexpr int32_t kPixels = kMapSide * kMapSide;
  if (kinds.length != kPixels) kinds = ByteArray(kPixels);
  uint8_t* out = kinds.data;
  // A row at a time, a span of one fill at a time: the fill lookup's span
  // (in 1/16 pixel) covers every pixel centre up to its end.
  constexpr int32_t kSpanShift = 11;
  constexpr int32_t kCentre = 8;  // a pixel's centre, in 1/16 pixel
  constexpr Fixed kHalfPixel = kFixedOne >> 1;
  // A smaller map is fill 0's beyond its width (each pixel looked up).
  const int32_t width = course.widthFixed >> kFixedShift;
  course.cachedRow = -1;
  for (int32_t z = 0; z < kMapSide; ++z) {
    const Fixed zc = (z << kFixedShift) + kHalfPixel;
    for (int32_t x = 0; x < kMapSide;) {
      int32_t kind = course.surfaceAt((x << kFixedShift) + kHalfPixel, zc) & kKindMask;
      int32_t last = x;
      if (x < width && course.cachedRow == z && course.cachedSpanEnd != kSpanEndOpen) {
        // The last pixel whose centre lies before the span's end.
        last = maxOf(x, minOf(kMapSide - 1, (course.cachedSpanEnd - kCentre - 1) >> (kFixedShift - kSpanShift)));
      } else if (x < width && course.cachedRow == z) {
        last = width - 1;
      }
      if (x < width) last = minOf(last, width - 1);
      for (; x <= last; ++x) out[z * kMapSide + x] = static_cast<uint8_t>(kind);
    }
  }
  // Beside another kind: a water pixel whose 3 x 3 block (inside the map)
  // is not all water (the bits already set are masked off). Only the shore
  // asks, and water is a small part of the map.
  for (int32_t z = 0; z < kMapSide; ++z) {
    const uint8_t* above = out + maxOf(z - 1, 0) * kMapSide;
    uint8_t* row = out + z * kMapSide;
    const uint8_t* below = out + minOf(z + 1, kMapSide - 1) * kMapSide;
    for (int32_t x = 0; x < kMapSide; ++x) {
      const uint8_t own = row[x] & kKindMask;
      if (own != kSurfaceWater) continue;
      const int32_t l = maxOf(x - 1, 0), r = minOf(x + 1, kMapSide - 1);
      bool beside = false;
      for (const uint8_t* line : {above, static_cast<const uint8_t*>(row), below}) {
        beside |= (line[l] & kKindMask) != own || (line[x] & kKindMask) != own || (line[r] & kKindMask) != own;
      }
      if (beside) row[x] = static_cast<uint8_t>(own | kBeside);
    }
  }
}

int32_t HazardEdges::lookOf(int32_t kind, Fixed x, Fixed z, Fixed stepX, Fixed stepZ, int32_t stepLength,
                            int32_t reach, Fixed eye) const {
  if (kind != kSurfaceWater && kind != kSurfaceSand) return kPlain;
  // On flat ground the next screen row lands reach^2 / (512 eye) units
  // farther on (the rows of a view are 1/512 of the distance apart): in
  // base steps 4 reach^2 / eye, with eye in Fixed.
  int64_t squared = static_cast<int64_t>(reach) * reach;
  int64_t steps = (4 * squared) / maxOf(eye, kLowestEye);
  int32_t reachOut = static_cast<int32_t>(steps < kNearestEdge ? kNearestEdge : (steps > kWidestEdge ? kWidestEdge : steps));
  // One base step of this ray (its steps are whole powers of two of it).
  Fixed baseX = stepX / stepLength;
  Fixed baseZ = stepZ / stepLength;
  Fixed outX = reachOut * baseX;
  Fixed outZ = reachOut * baseZ;
  bool otherAhead = (markAt(x + outX, z + outZ) & kKindMask) != kind;
  bool otherBehind = (markAt(x - outX, z - outZ) & kKindMask) != kind;
  if (kind == kSurfaceWater) {
    int32_t here = markAt(x, z);
    bool beside = (here & kBeside) != 0 || (here & kKindMask) != kind;
    return otherAhead || otherBehind || beside ? kShore : kPlain;
  }
  // A bunker only a row or two deep on the screen shows its face, lit:
  // a line of shade alone would not read as sand.
  if (otherAhead) return kFace;
  return otherBehind ? kLip : kPlain;
}
