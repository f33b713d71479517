// vscenery.h -- Vscenery, what the course view draws over its terrain image: the woods' trees and the backdrop round the course.
#pragma once

#include <cstdint>

#include "course/vpolyterrain.h"
#include "engine/v.h"
#include "engine/vilib.h"
#include "runtime/arrays.h"
#include "runtime/fixed.h"

class Vterrain;

// The trees stand where the course's woods are: planted once per course,
// by a fixed scatter over the map (the same trees on every load), denser
// along a wood's edges, never on another surface nor on the line of play
// near a tee. They are scenery only: the ball knows nothing of them.
//
// The course view calls draw each time it redraws its terrain image, after
// the terrain and before its own sprites: the backdrop goes into sky pixels
// only, the trees are projected as sprites are (far to near, scaled by
// distance, each pixel depth-tested and stamped with the tree's depth, so
// that the ball and the pin behind a tree are hidden by it). Far trees are
// thinned to a tree line. A drawing from the top row lowers the view's
// columnTop to the highest tree row of each column, so that the view's next
// drawing rewrites the sky over the crowns. Nothing is allocated while drawing.
//
// Used on the game thread only.
class Vscenery : public V {
 public:
  // Tree kinds, and the drawn heights of each (tallest first) in the library.
  static constexpr int32_t kKinds = 2;
  static constexpr int32_t kSizes = 4;
  // Trees are planted at most one per cell of this many map pixels a side.
  static constexpr int32_t kPlantingCell = 4;
  // No tree within this many map pixels of a line of play.
  static constexpr int32_t kClearHalfWidth = 12;
  // The lane kept clear from tee to pin where the flag must be seen.
  static constexpr int32_t kSightHalfWidth = 5;
  // Numbers per hole in plantWoods' table.
  static constexpr int32_t kHoleFields = 7;
  // How far from its tee a line of play is kept clear, in map pixels (yards).
  static constexpr int32_t kClearLength = 250;
  // The backdrop's foot, in rows below the horizon: the far ground covers it.
  static constexpr int32_t kBackdropBelowHorizon = 6;
  // Clouds stay below this row: above it the HUD's white text is read
  // over the sky, through its panels, and a cloud behind it would drown it.
  static constexpr int32_t kCloudsFromRow = 100;
  // Rows between the bands of clouds on a tall screen.
  static constexpr int32_t kCloudBandSpacing = 120;
  // The most bands (the backdrop, then clouds up the sky) one view draws.
  static constexpr int32_t kMaxBands = 32;

  // Plants the trees of course's surface woodsKind. holes holds holeCount
  // lines of play as (tee x, tee z, aim x, aim z, pin x, pin z, sight) in
  // map pixels: the first kClearLength pixels of each, tee to aim point and
  // on to the pin, stay clear; where sight is not 0, so does a narrower
  // lane along the straight line from tee to pin, so that the flag is seen
  // from the tee over a dogleg's wood. The terrain's height map must be built.
  void plantWoods(VpolyTerrain& course, int32_t woodsKind, const int32_t* holes, int32_t holeCount);

  // Draws the backdrop and the trees into the clip rectangle of the view's
  // terrain image out (row length stride), just after the view's terrain
  // drawing filled it.
  void draw(Vterrain& view, const IntArray& out, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b);

  // The pictures: library `pictures`, a tree kind k's tallest drawing at
  // image firstTreeImage[k] and its kSizes - 1 smaller ones after it; the
  // backdrop (one full turn wide) and its clouds (half as wide, read twice
  // a column). Set by the game; a missing picture is not drawn.
  Ref<Vilib> pictures;
  int32_t firstTreeImage[kKinds] = {-1, -1};
  int32_t backdropImage = -1;
  int32_t cloudImage = -1;

  // The planted trees, one entry each: world position on the ground, height
  // (Fixed world units), and kind | size << 4 | rank << 8, the rank (0-255)
  // deciding which far trees the tree line keeps.
  IntArray treeX, treeY, treeZ, treeHeight, treeLook;
  int32_t treeCount = 0;

  // Of the last drawing: trees drawn, and trees drawn in their far form
  // (the smallest drawings).
  int32_t treesDrawn = 0;
  int32_t farTreesDrawn = 0;

 private:
  // Per column of a panorama, its first and last rows with ink.
  struct BandInk {
    Vpicture* picture = nullptr;  // held by the library
    ShortArray top, bottom;
  };
  // Where a band was drawn last: its top row and the panorama column at
  // the view's first column; valid when that drawing covered the view.
  struct BandDrawn {
    bool valid = false;
    int32_t first = 0;
    int32_t u0 = 0;
  };
  void findInk(int32_t band, Vpicture* picture);
  void drawBackdrop(Vterrain& view, int32_t* out, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b);
  void drawTrees(Vterrain& view, const IntArray& out, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b);

  // Per drawing, made by plantWoods: each tree's depth byte (-1: not in
  // view), and the visible trees sorted far to near by a count per depth.
  IntArray treeDepth;
  IntArray drawOrder;
  int32_t depthCounts[257] = {};
  BandInk inks[2];  // the backdrop's, the clouds'
  BandDrawn drawn[kMaxBands];
};
