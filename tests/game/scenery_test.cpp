// scenery_test.cpp -- the woods' trees as the game plants them and the course view draws them, and the backdrop in the sky only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "course/vscenery.h"
#include "course/vterrain.h"
#include "game/course_tables.h"
#include "game_fixture.h"

namespace {

constexpr int32_t kWoods = 1;
constexpr int32_t kUnit = 0x8000;  // one map pixel

using Frame = std::vector<int32_t>;

int32_t depthOf(int32_t pixel) { return static_cast<int32_t>(static_cast<uint32_t>(pixel) >> 24); }

class Scenery : public game_fixture::GameOnHole {
 protected:
  Vscenery& scenery() { return *game->courseView->scenery; }
  // The course view's kept image (terrain and scenery, without the
  // sprites drawn over its copy) after a drawing, from a cleared column top
  // unless `kept`.
  Frame redraw(bool kept = false) {
    Vterrain& view = *game->courseView;
    if (!kept) {
      for (int32_t c = 0; c < view.width; ++c) view.columnTop[c] = 0;
    }
    view.terrainDirty = true;
    IntArray screen(view.width * view.height);
    view.draw(screen, view.width, view.height, 0, 0, view.width, view.height);
    return Frame(view.frameBuffer.data, view.frameBuffer.data + view.frameBuffer.length);
  }
  Frame redrawWithout(bool trees, bool backdrop) {
    Vscenery& s = scenery();
    int32_t kept[4] = {s.firstTreeImage[0], s.firstTreeImage[1], s.backdropImage, s.cloudImage};
    if (!trees) s.firstTreeImage[0] = s.firstTreeImage[1] = -1;
    if (!backdrop) s.backdropImage = s.cloudImage = -1;
    Frame f = redraw();
    s.firstTreeImage[0] = kept[0];
    s.firstTreeImage[1] = kept[1];
    s.backdropImage = kept[2];
    s.cloudImage = kept[3];
    return f;
  }
};

// Whether (x, z) (world) lies within reach of a hole's line of play: tee to
// first aim point, on to the pin, its first 250 yards; walked a yard at a time.
bool onLineOfPlay(const HoleLayout& hole, Fixed x, Fixed z, double reach) {
  const double points[3][2] = {{1.0 * hole.teeX, 1.0 * hole.teeZ},
                               {1.0 * hole.aimX, 1.0 * hole.aimZ},
                               {1.0 * hole.pinX, 1.0 * hole.pinZ}};
  double px = x / 32768.0, pz = z / 32768.0, walked = 0;
  for (int leg = 0; leg < 2; ++leg) {
    double dx = points[leg + 1][0] - points[leg][0], dz = points[leg + 1][1] - points[leg][1];
    double length = std::sqrt(dx * dx + dz * dz);
    for (double s = 0; s <= length && walked + s <= 250; s += 0.25) {
      double qx = points[leg][0] + dx * s / std::max(length, 1e-9), qz = points[leg][1] + dz * s / std::max(length, 1e-9);
      if ((px - qx) * (px - qx) + (pz - qz) * (pz - qz) < reach * reach) return true;
    }
    walked += length;
  }
  return false;
}

// Every group of the round: trees stand on the woods only, their footing all
// woods too (no trunk at the edge of a fairway, green, tee, sand or water),
// none on a line of play within 250 yards of its tee; the same trees on a
// second load of the group.
TEST_F(Scenery, TreesStandInTheWoodsOffTheLinesOfPlayTheSameOnEveryLoad) {
  startGame("scenery-trees");
  for (int32_t first = 0; first < Golf::kHoleCount; first += 3) {
    startRealHole(first);
    Vscenery& s = scenery();
    SCOPED_TRACE(holeGroupName(first)->c_str());
    ASSERT_GT(s.treeCount, 50) << "every group has woods";
    for (int32_t i = 0; i < s.treeCount; ++i) {
      Fixed x = s.treeX[i], z = s.treeZ[i];
      for (auto [ox, oz] : {std::pair{0, 0}, {-2, 0}, {2, 0}, {0, -2}, {0, 2}}) {
        ASSERT_EQ(game->course->surfaceAt(x + ox * kUnit, z + oz * kUnit), kWoods)
            << "tree " << i << " at (" << x / kUnit << ", " << z / kUnit << ") offset (" << ox << ", " << oz << ")";
      }
      EXPECT_EQ(s.treeY[i], game->course->heightAt(x, z)) << "tree " << i << " stands on the ground";
      for (int32_t h = first; h < first + 3; ++h) {
        ASSERT_FALSE(onLineOfPlay(holeLayout(h), x, z, Vscenery::kClearHalfWidth - 0.5))
            << "tree " << i << " at (" << x / kUnit << ", " << z / kUnit << ") on hole " << h + 1 << "'s line";
      }
    }
    std::vector<int32_t> planted(s.treeX.data, s.treeX.data + s.treeCount);
    planted.insert(planted.end(), s.treeZ.data, s.treeZ.data + s.treeCount);
    planted.insert(planted.end(), s.treeLook.data, s.treeLook.data + s.treeCount);
    startRealHole(first);
    std::vector<int32_t> again(s.treeX.data, s.treeX.data + s.treeCount);
    again.insert(again.end(), s.treeZ.data, s.treeZ.data + s.treeCount);
    again.insert(again.end(), s.treeLook.data, s.treeLook.data + s.treeCount);
    EXPECT_EQ(planted, again) << "a second load planted other trees";
  }
}

// From the tees of the round, the backdrop changes sky pixels only: every
// pixel below a column's sky is the march's own; and the trees cover ground
// only where they stand no farther than it (the depth test, which lets a
// picture over ground of its own depth byte), never a nearer hill.
TEST_F(Scenery, BackdropOnlyInTheSkyTreesOnlyInFrontOfFartherGround) {
  startGame("scenery-sky");
  for (int32_t hole = 0; hole < Golf::kHoleCount; ++hole) {
    startRealHole(hole);
    SCOPED_TRACE("hole " + std::to_string(hole + 1));
    Vterrain& view = *game->courseView;
    Frame plain = redrawWithout(false, false);
    Frame backdrop = redrawWithout(false, true);
    Frame trees = redrawWithout(true, false);
    int32_t skyChanged = 0, treePixels = 0;
    for (int32_t y = 0; y < view.height; ++y) {
      for (int32_t c = 0; c < view.width; ++c) {
        size_t k = static_cast<size_t>(y * view.width + c);
        bool ground = y >= view.skyTo[c];
        if (ground) {
          ASSERT_EQ(backdrop[k], plain[k]) << "the backdrop over ground at (" << c << ", " << y << ")";
        } else {
          skyChanged += backdrop[k] != plain[k];
        }
        if (trees[k] == plain[k]) continue;
        ++treePixels;
        ASSERT_LE(depthOf(trees[k]), depthOf(plain[k])) << "a tree over nearer ground at (" << c << ", " << y << ")";
      }
    }
    EXPECT_GT(skyChanged, view.width * 10) << "the backdrop shows";
    if (hole == 6) {
      EXPECT_GT(treePixels, 500) << "hole 7's wood shows from its tee";
    }
  }
}

// The kept image after a turn (only the sky under the old terrain's top
// rewritten by the march) is the image drawn afresh: no hill, tree or cloud
// of the old heading stays in the sky. On a tall screen, where the clouds show.
TEST_F(Scenery, ATurnLeavesNothingOfTheOldHeadingInTheSky) {
  startGame("scenery-turn", true, true, 390, 632);
  startRealHole(6);
  Vterrain& view = *game->courseView;
  redraw();
  for (int32_t turn : {0x300, -0x1200, 0x2000}) {
    view.setHeading(view.heading + turn);
    Frame kept = redraw(true);
    Frame fresh = redraw();
    int32_t differ = 0;
    for (size_t k = 0; k < kept.size(); ++k) differ += kept[k] != fresh[k];
    EXPECT_EQ(differ, 0) << "after a turn of " << turn;
  }
}

}  // namespace
