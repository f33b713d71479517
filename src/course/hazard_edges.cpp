// hazard_edges.cpp -- the kinds of the course's map pixels, and which look a water or sand sample of the course view takes near its edge.
#include "course/hazard_edges.h"

#include "runtime/integers.h"

void HazardEdges::markKinds(VpolyTerrain& course) {
  constexpr int32_t kPixels = kMapSide * kMapSide;
  if (kinds.length != kPixels) kinds = ByteArray(kPixels);
  constexpr Fixed kHalfPixel = kFixedOne >> 1;
  for (int32_t z = 0; z < kMapSide; ++z) {
    for (int32_t x = 0; x < kMapSide; ++x) {
      int32_t kind = course.surfaceAt((x << kFixedShift) + kHalfPixel, (z << kFixedShift) + kHalfPixel);
      kinds[z * kMapSide + x] = static_cast<uint8_t>(kind & kKindMask);
    }
  }
  // Beside another kind: any of the 8 neighbours differs (the map's own
  // edge does not count).
  for (int32_t z = 0; z < kMapSide; ++z) {
    for (int32_t x = 0; x < kMapSide; ++x) {
      int32_t own = kinds[z * kMapSide + x] & kKindMask;
      bool beside = false;
      for (int32_t dz = -1; dz <= 1 && !beside; ++dz) {
        for (int32_t dx = -1; dx <= 1 && !beside; ++dx) {
          int32_t nx = x + dx, nz = z + dz;
          if (nx < 0 || nz < 0 || nx >= kMapSide || nz >= kMapSide) continue;
          beside = (kinds[nz * kMapSide + nx] & kKindMask) != own;
        }
      }
      if (beside) kinds[z * kMapSide + x] = static_cast<uint8_t>(own | kBeside);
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
