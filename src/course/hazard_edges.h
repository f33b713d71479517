// hazard_edges.h -- HazardEdges, how the course view draws the edges of water and sand: a bright shore line round a pond, a shaded lip and a lit face in a bunker.
#pragma once

#include <cstdint>

#include "course/surface_kind.h"
#include "course/vpolyterrain.h"
#include "engine/v.h"
#include "runtime/arrays.h"
#include "runtime/fixed.h"

// From a golfer's eye a few units over the ground, a pond 200 yards off is
// a row or two of the course view and a bunker a line of sand colour. So
// the view draws the water and sand near their edges with textures of
// their own: water with other ground just ahead of it or just behind it
// along the ray (or beside it) is shore, a light line where water meets
// land; sand with other ground just ahead is the face that climbs out of
// the bunker, turned to the light and the player, and other sand with
// other ground just behind it (toward the camera) lies in the shade of
// the bunker's near lip.
// "Just" is one screen row's worth of ground, at least kNearestEdge: the
// rows of far ground lie many yards apart, and an edge narrower than that
// would be missed by most columns' samples.
//
// Only the texture a sample takes changes; where it is, its filtering and
// its slope shading are the march's own, and every other surface is drawn
// as before. The ball knows nothing of it. Made once per course load
// (markKinds); the view's drawings only read it, on either march thread.
class HazardEdges : public V {
 public:
  static constexpr int32_t kMapSide = 512;
  // What a hazard sample looks like: its own texture, or one of the edges'.
  enum Look : int32_t { kPlain = 0, kShore = 1, kLip = 2, kFace = 3 };
  static constexpr int32_t kLooks = 4;
  // Set in kinds on a water pixel with another kind among its 8 neighbours.
  static constexpr uint8_t kBeside = 0x80;
  static constexpr uint8_t kKindMask = 0x7F;
  // An edge reaches at least this far from the sample along the ray, in
  // the ray's base steps (1/16 unit): 2 units.
  static constexpr int32_t kNearestEdge = 32;
  // And at most this far (32 units), where the rows are farther apart.
  static constexpr int32_t kWidestEdge = 512;
  // The eye's height over the sample counts as at least this (0.5).
  static constexpr Fixed kLowestEye = kFixedOne / 2;

  // Notes the surface kind of every map pixel of course (at its centre)
  // and which water pixels have another kind beside them. Called by the course
  // loader once the course is read; allocates its map the first time.
  void markKinds(VpolyTerrain& course);

  // The look of a sample of surface kind at (x, z), found by a ray whose
  // step is (stepX, stepZ) over stepLength base steps, reach base steps
  // from the camera, eye above the ground there. Plain for kinds other
  // than water and sand.
  int32_t lookOf(int32_t kind, Fixed x, Fixed z, Fixed stepX, Fixed stepZ, int32_t stepLength, int32_t reach,
                 Fixed eye) const;

  // The kind of the map pixel under (x, z) with its kBeside bit; off the
  // map, or before markKinds, 0 (no kind of the course's).
  int32_t markAt(Fixed x, Fixed z) const {
    uint32_t px = static_cast<uint32_t>(x) >> kFixedShift;
    uint32_t pz = static_cast<uint32_t>(z) >> kFixedShift;
    if (px >= static_cast<uint32_t>(kMapSide) || pz >= static_cast<uint32_t>(kMapSide) || kinds.empty()) return 0;
    return kinds[static_cast<int32_t>(pz) * kMapSide + static_cast<int32_t>(px)];
  }

  // The ground textures' library images that the looks take (index by
  // Look; kPlain's entry is unused); below 0: that look is drawn plain.
  int32_t textures[kLooks] = {-1, -1, -1, -1};
  // kMapSide x kMapSide, row after row: each pixel's kind | kBeside.
  ByteArray kinds;
};
