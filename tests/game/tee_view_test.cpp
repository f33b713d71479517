// tee_view_test.cpp -- what the player sees from each tee of the round: the pin on its pole, the tree and the bag clear of the line of play and the hazards, the bag on screen, the ball beside the club head; the water that decides a shot and the front of the green from where they are played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "game_fixture.h"

namespace {

constexpr int32_t kHoles = 18;
constexpr int32_t kTreeImage = 9;
constexpr int32_t kBagImage = 10;
constexpr int32_t kMaleFirst = 13;
constexpr int32_t kFemaleFirst = 36;
constexpr int32_t kPutter = 10;
constexpr int32_t kYard = 32766;  // world units in a yard (a map pixel)
constexpr int32_t kTurns = 8;  // the first aim's jitter steps

struct Size {
  int32_t w, h;
};
constexpr Size kSizes[] = {{176, 220}, {240, 320}, {480, 640}};

std::string where(const Size& s, int32_t hole) {
  return std::to_string(s.w) + " x " + std::to_string(s.h) + ", hole " + std::to_string(hole + 1);
}

using Frame = std::vector<int32_t>;

class TeeView : public game_fixture::GameOnHole {
 protected:
  void start(const Size& s, int32_t golferFirst = kMaleFirst) {
    size = s;
    startGame("tee-view-" + std::to_string(s.w), true, true, s.w, s.h);
    game->golferBaseFrame = golferFirst;
    for (int32_t hole = 0; hole < kHoles; hole += 3) copyBuiltGroup(hole);
    game->loadedHoleGroup = nullptr;  // the built holes in place of the test course
  }
  // Starts the hole as the game does, its first aim turned by one of the
  // eight steps (0-7) that the clock's last bits choose; the tree and the
  // bag are placed after that turn.
  void startHoleTurned(int32_t hole, int32_t step) {
    while ((currentTimeMillis() & 7) != step) device().sleep(1);
    game->holeIndex = hole;
    game->startHole();
  }
  // The key help and the HUD off (the second soft key), so that the course
  // is what is measured.
  void hideOverlays() {
    game->overlaysHidden = 1;
    game->hidePanel(game->aimHelp);
  }
  Frame render() {
    game->invalidateRect(0, 0, size.w, size.h);
    game->render();
    const IntArray& fb = game->frameBuffer;
    return Frame(fb.data, fb.data + fb.length);
  }
  // The frame as it is drawn without these sprites' pictures.
  Frame renderWithout(std::initializer_list<Vsprite*> sprites) {
    std::vector<Ref<Vilib>> kept;
    for (Vsprite* s : sprites) {
      kept.push_back(s->imageLibrary);
      s->imageLibrary = nullptr;
    }
    Frame f = render();
    size_t i = 0;
    for (Vsprite* s : sprites) s->imageLibrary = kept[i++];
    return f;
  }
  // The scenery sprite showing this picture; the game keeps no handle of its own.
  Vsprite* scenery(int32_t image) {
    for (Vsprite* c = game->courseView->firstChild.get(); c; c = c->nextSibling.get()) {
      if (c->imageIndex == image && c != game->ballSprite.get() && c != game->ballShadow.get()) return c;
    }
    return nullptr;
  }
  // Where a world point lands on screen, through the course view's own
  // projection; false when it is behind the camera or off the screen.
  bool project(Fixed x, Fixed y, Fixed z, int32_t& px, int32_t& py, int32_t& depthByte) {
    probe->setWorldPosition(x, y, z);
    game->courseView->projectSprite(probe);
    px = probe->left;
    py = probe->top;
    depthByte = probe->depth >> 15;
    if (probe->left == 0 && probe->right == 0 && probe->top == 0 && probe->bottom == 0) return false;
    return px >= 0 && px < size.w && py >= 0 && py < size.h;
  }
  static bool inside(const Vsprite& s, int32_t px, int32_t py) {
    return px >= s.left && px < s.right && py >= s.top && py < s.bottom;
  }

  Size size{};
  Ref<Vsprite> probe = make<Vsprite>();
};

// The pin's own pixels in a frame: they changed when it was drawn and carry
// its depth byte (its shadow carries the next one). Returns the rows from
// its top to its lowest pixel when every row between has one of them (a
// pole down to the foot), else 0.
int32_t pinRows(const Frame& with, const Frame& without, int32_t w, int32_t depthByte) {
  int32_t top = -1, bottom = -1, gaps = 0, last = -1;
  for (size_t k = 0; k < with.size(); ++k) {
    if (with[k] == without[k] || static_cast<int32_t>(static_cast<uint32_t>(with[k]) >> 24) != depthByte) continue;
    int32_t row = static_cast<int32_t>(k) / w;
    if (top < 0) top = row;
    if (last >= 0 && row > last + 1) ++gaps;
    last = row;
    bottom = row;
  }
  if (top < 0 || gaps > 0) return 0;
  return bottom - top + 1;
}

// The pin's own pixels that a frame shows: changed by drawing it.
int32_t pinPixels(const Frame& with, const Frame& without, int32_t depthByte) {
  int32_t n = 0;
  for (size_t k = 0; k < with.size(); ++k) {
    n += with[k] != without[k] && static_cast<int32_t>(static_cast<uint32_t>(with[k]) >> 24) == depthByte;
  }
  return n;
}

// From every tee, looking where the hole starts (when the pin is in that
// view) and turned to the pin: the pin is a pole with its flag, at least 6
// rows high and unbroken, measured over plain sky so that the hills of the
// hole leave its picture whole (from some tees the green lies behind a
// rise). A pole too thin for the scaled blit to read leaves the flag
// floating by itself. In the real frame the tree and the bag cover none of it.
TEST_F(TeeView, PinStandsOnItsPoleFromEveryTee) {
  const Size s{240, 320};
  start(s);
  hideOverlays();
  int32_t seenAtFirstAim = 0;
  for (int32_t hole = 0; hole < kHoles; ++hole) {
    // Every turn of the first aim; the last start then turns to the pin.
    for (int32_t step = 0; step <= kTurns; ++step) {
      bool turnedToPin = step == kTurns;
      SCOPED_TRACE(where(s, hole) + (turnedToPin ? ", turned to the pin" : ", first aim turned by step " + std::to_string(step)));
      if (turnedToPin) {
        game->aimAtPin();
      } else {
        startHoleTurned(hole, step);
      }
      Vsprite& pin = *game->pinSprite;
      Vsprite* tree = scenery(kTreeImage);
      Vsprite* bag = scenery(kBagImage);
      ASSERT_NE(tree, nullptr);
      ASSERT_NE(bag, nullptr);
      Frame with = render();
      bool onScreen = pin.left >= 0 && pin.right <= s.w && pin.top >= 0 && pin.bottom <= s.h && pin.right > pin.left;
      if (!turnedToPin && !onScreen) continue;  // a dogleg: the pin is out of this view
      ASSERT_TRUE(onScreen) << "pin bounds " << pin.left << "," << pin.top << " " << pin.right << "," << pin.bottom;
      seenAtFirstAim += !turnedToPin;
      const int32_t depthByte = pin.depth >> 15;
      EXPECT_EQ(pinPixels(with, renderWithout({&pin}), depthByte),
                pinPixels(renderWithout({tree, bag}), renderWithout({tree, bag, &pin}), depthByte))
          << "the scenery covers part of the pin";
      // The terrain image as plain far sky: the next drawings copy it.
      IntArray& ground = game->courseView->frameBuffer;
      for (int32_t k = 0; k < ground.length; ++k) ground[k] = static_cast<int32_t>(0xFF3399FFu);
      EXPECT_GE(pinRows(render(), renderWithout({&pin}), s.w, depthByte), 6)
          << "pin bounds " << pin.left << "," << pin.top << " " << pin.right << "," << pin.bottom;
      game->courseView->terrainDirty = true;
    }
  }
  EXPECT_GE(seenAtFirstAim, kHoles / 2 * kTurns) << "most holes start looking at their pin";
}

// The flag's red in a frame: pixels the pin's drawing made red (the flag
// is red, the pole white), and the rows they lie on.
struct FlagSeen {
  int32_t pixels = 0, rows = 0;
};
FlagSeen flagSeen(const Frame& with, const Frame& without, int32_t w) {
  FlagSeen seen;
  int32_t lastRow = -1;
  for (size_t k = 0; k < with.size(); ++k) {
    uint32_t p = static_cast<uint32_t>(with[k]);
    int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (with[k] == without[k] || r < 0xA0 || g > 0x70 || b > 0x70) continue;
    ++seen.pixels;
    int32_t row = static_cast<int32_t>(k) / w;
    seen.rows += row != lastRow;
    lastRow = row;
  }
  return seen;
}

// From every tee, turned to the pin with the club the game proposes: the
// landing ring's yards stand clear of the flag (on a par 3 the ring lands
// by the pin, and the yards on its right covered the flag and the green).
TEST_F(TeeView, TheLandingYardsNeverCoverTheFlag) {
  for (const Size& s : {Size{176, 220}, Size{240, 320}, Size{390, 632}}) {
    start(s);
    for (int32_t hole = 0; hole < kHoles; ++hole) {
      SCOPED_TRACE(where(s, hole));
      startHoleTurned(hole, 0);
      game->aimAtPin();
      // The ring drawn, then its yards placed from where it was drawn.
      for (int32_t frame = 0; frame < 2; ++frame) {
        game->updateAids();
        render();
      }
      Vsprite& label = *game->landingLabel;
      Vsprite& pin = *game->pinSprite;
      ASSERT_TRUE(label.hasParent());
      ASSERT_GT(pin.right, pin.left);
      bool apart = label.left >= pin.right || label.right <= pin.left || label.top >= pin.bottom ||
                   label.bottom <= pin.top;
      EXPECT_TRUE(apart) << "yards " << label.left << "-" << label.right << " x " << label.top << "-" << label.bottom
                         << ", flag " << pin.left << "-" << pin.right << " x " << pin.top << "-" << pin.bottom;
    }
    TearDown();
    game = nullptr;
  }
}

// From the tee of every par 3 and par 4, in the real frame (the course's
// hills, trees, tee tree and bag in it, the HUD off), turned to the pin: at
// least 3 rows of the flag and 6 of its red pixels show, at three sizes.
TEST_F(TeeView, FlagReadsFromEveryParThreeAndFourTee) {
  for (const Size& s : {Size{176, 220}, Size{240, 320}, Size{390, 632}}) {
    start(s);
    hideOverlays();
    for (int32_t hole = 0; hole < kHoles; ++hole) {
      if (holePar(hole) > 4) continue;
      SCOPED_TRACE(where(s, hole));
      startHoleTurned(hole, 0);
      game->aimAtPin();
      Vsprite& pin = *game->pinSprite;
      FlagSeen seen = flagSeen(render(), renderWithout({&pin}), s.w);
      EXPECT_GE(seen.rows, 3) << seen.pixels << " red pixels";
      EXPECT_GE(seen.pixels, 6) << "on " << seen.rows << " rows";
    }
    TearDown();
    game = nullptr;
  }
}

// The water's pixels in the real frame: those that change when the ponds'
// fills are drawn with the sand's texture instead (the pin, the golfer and
// the trees are drawn alike in both), and the rows they lie on.
struct WaterSeen {
  int32_t pixels = 0, rows = 0;
};

// The lies from which a hole's water decides the next shot, each a point on
// a line from the tee or the first aim point toward the first aim point or
// the pin: so many yards along it (past its end when longer; negative: so
// many yards short of its end).
struct DecisionLie {
  int32_t hole;     // 0-17
  bool fromAim;     // the line starts at the first aim point, else at the tee
  bool towardPin;   // it runs to the pin, else to the first aim point
  int32_t yards;
  const char* what;
};
constexpr DecisionLie kDecisionLies[] = {
    {5, true, true, 0, "hole 6, the second shot from the first aim point: lay up or carry the pond"},
    {8, true, true, 0, "hole 9, the second shot from the first aim point: the pond to lay up short of"},
    {8, false, false, 170, "hole 9, the second shot from a tee shot 30 yards past the first aim point"},
    {14, true, true, -100, "hole 15, the approach from 100 yards to the green beside the pond"},
    {15, false, true, 195, "hole 16, the approach from a drive of 195 yards, the pond short left"},
    {17, false, false, 200, "hole 18, the second shot from a drive of 200 yards, round the lake on the left"},
};

class HazardView : public TeeView {
 protected:
  // Puts the ball on the lie and turns to the pin, the first aim unturned.
  void playFrom(const DecisionLie& lie) {
    startHoleTurned(lie.hole, 5);  // the jitter's step of no turn
    const HoleLayout& h = holeLayout(lie.hole);
    int32_t x0 = lie.fromAim ? h.aimX : h.teeX, z0 = lie.fromAim ? h.aimZ : h.teeZ;
    int64_t dx = (lie.towardPin ? h.pinX : h.aimX) - x0, dz = (lie.towardPin ? h.pinZ : h.aimZ) - z0;
    int64_t length = 1;
    while (length * length < dx * dx + dz * dz) ++length;
    int64_t along = lie.yards >= 0 ? lie.yards : length + lie.yards;
    Fixed x = static_cast<Fixed>(((int64_t{x0} * length + dx * along) << 15) / length) + 0x4000;
    Fixed z = static_cast<Fixed>(((int64_t{z0} * length + dz * along) << 15) / length) + 0x4000;
    game->ballSprite->setWorldPosition(x, game->course->heightAt(x, z), z);
    while ((currentTimeMillis() & 7) != 5) device().sleep(1);
    game->aimAtPin();
  }
  WaterSeen waterSeen() {
    Frame with = renderFresh();
    Frame without = renderWithSurfaceAs(kSurfaceWater, kSurfaceSand);
    WaterSeen seen;
    int32_t lastRow = -1;
    for (size_t k = 0; k < with.size(); ++k) {
      if (with[k] == without[k]) continue;
      ++seen.pixels;
      int32_t row = static_cast<int32_t>(k) / size.w;
      seen.rows += row != lastRow;
      lastRow = row;
    }
    return seen;
  }
  // The frame with one surface kind's fills drawn with another's texture.
  Frame renderWithSurfaceAs(int32_t kind, int32_t drawnAs) {
    IntArray& kinds = game->course->textureIndex;
    std::vector<int32_t> kept(kinds.data, kinds.data + kinds.length);
    for (int32_t i = 0; i < kinds.length; ++i) {
      if (kinds[i] == kind) kinds[i] = drawnAs;
    }
    Frame f = renderFresh();
    std::copy(kept.begin(), kept.end(), kinds.data);
    game->courseView->terrainDirty = true;
    return f;
  }
  Frame renderFresh() {
    game->courseView->terrainDirty = true;
    return render();
  }
};

// From where each of those shots is played, looking at the pin, the water
// that decides it shows at least 3 rows: a level pond 200 yards off shows
// a row or two unless the lie looks down on it.
TEST_F(HazardView, WaterThatDecidesAShotShowsFromItsLie) {
  for (const Size& s : {Size{240, 320}, Size{390, 632}}) {
    start(s);
    hideOverlays();
    for (const DecisionLie& lie : kDecisionLies) {
      SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h) + ", " + lie.what);
      playFrom(lie);
      WaterSeen seen = waterSeen();
      std::printf("%d x %d hole %d: water on %d rows, %d pixels\n", s.w, s.h, lie.hole + 1, seen.rows, seen.pixels);
      EXPECT_GE(seen.rows, 3) << seen.pixels << " water pixels";
    }
    TearDown();
    game = nullptr;
  }
}

// From the tees of the par 3s and 4s whose greens sat in dishes (the ground
// in front higher than the green's front, so that the pin's foot and the
// front were hidden and only the green behind the pin showed), turned to
// the pin: green shows on the row of the pole's foot and, on the par 3s, on
// at least 2 rows in front of it. From a par 4's tee, 300 yards and more
// away, the whole green is 2-5 rows deep. Green pixels are those that
// change when the greens' fills are drawn with the fairway's texture.
TEST_F(HazardView, PinAndFrontOfTheGreenShowFromTheTee) {
  const int32_t holes[] = {9, 10, 15, 16};
  for (const Size& s : {Size{240, 320}, Size{390, 632}}) {
    start(s);
    hideOverlays();
    for (int32_t hole : holes) {
      SCOPED_TRACE(where(s, hole));
      startHoleTurned(hole, 5);
      game->aimAtPin();
      Frame with = renderFresh();
      Frame without = renderWithSurfaceAs(kSurfacePuttingGreen, kSurfaceFairway);
      // The foot of the pole: the ground under the pin, projected.
      Vsprite& pin = *game->pinSprite;
      int32_t footX, foot, depthByte;
      Fixed footY = game->course->heightAt(pin.getWorldX(), pin.getWorldZ());
      ASSERT_TRUE(project(pin.getWorldX(), footY, pin.getWorldZ(), footX, foot, depthByte));
      auto green = [&](int32_t x, int32_t y) {
        size_t k = static_cast<size_t>(y * s.w + x);
        return x >= 0 && x < s.w && y >= 0 && y < s.h && with[k] != without[k];
      };
      int32_t atFoot = 0;
      for (int32_t x = 0; x < s.w; ++x) atFoot += green(x, foot);
      int32_t rows = 0, pixels = 0;
      for (int32_t y = foot + 1; y < s.h; ++y) {
        int32_t inRow = 0;
        for (int32_t x = 0; x < s.w; ++x) inRow += green(x, y);
        rows += inRow > 0;
        pixels += inRow;
      }
      std::printf("%d x %d hole %d: green on the pin foot's row %d pixels, in front of it %d rows, %d pixels\n",
                  s.w, s.h, hole + 1, atFoot, rows, pixels);
      EXPECT_GT(atFoot, 0) << "the pin's foot is hidden: the green shows only behind it";
      if (holePar(hole) == 3) {
        EXPECT_GE(rows, 2) << pixels << " green pixels in front of the pin";
      }
    }
    TearDown();
    game = nullptr;
  }
}

// On a short putt the flag, as near as the ball, is drawn at most half its
// picture's height (about 45 pixels), not as a 90-pixel block over the golfer.
TEST_F(TeeView, FlagNearTheHoleIsNoTallerThanHalfItsPicture) {
  start(Size{240, 320});
  startHoleTurned(1, 0);
  Vsprite& pin = *game->pinSprite;
  // The ball a yard short of the cup, on the line from the tee.
  const HoleLayout& h = holeLayout(1);
  Fixed bx = pin.getWorldX(), bz = pin.getWorldZ() + ((h.teeZ < h.pinZ ? -1 : 1) << 15);
  game->ballSprite->setWorldPosition(bx, game->course->heightAt(bx, bz), bz);
  game->aimAtPin();
  render();
  int32_t rows = pin.bottom - pin.top;
  EXPECT_GT(rows, 30) << "the flag near the ball is drawn large";
  EXPECT_LE(rows, 89 / 2 + 2) << "the flag is drawn taller than half its picture";
}

// The bag stands to the right of the ball and the tree to the left; at each
// screen size the bag is wholly on the screen and drawn whole.
TEST_F(TeeView, BagIsWhollyOnScreenAtEverySize) {
  for (const Size& s : kSizes) {
    start(s);
    hideOverlays();
    for (int32_t hole = 0; hole < kHoles; ++hole) {
      SCOPED_TRACE(where(s, hole));
      startHoleTurned(hole, 0);
      render();
      Vsprite* bag = scenery(kBagImage);
      ASSERT_NE(bag, nullptr);
      EXPECT_GE(bag->left, 0);
      EXPECT_GE(bag->top, 0);
      EXPECT_LE(bag->right, s.w);
      EXPECT_LE(bag->bottom, s.h);
      EXPECT_GT(bag->right - bag->left, 4) << "the bag is drawn too small to see";
      EXPECT_EQ(bag->hiddenPixels, 0) << "the bag is behind the golfer or the ground";
      // Right of the ball, where neither the golfer nor the aim line is.
      EXPECT_GT(bag->left, game->ballSprite->right);
    }
    TearDown();
    game = nullptr;
  }
}

// The line of play (tee to the first aim point, then on to the pin) as far
// as 250 yards from the tee stays outside the tree's and the bag's bounds,
// whatever the screen size and however the first aim is turned.
TEST_F(TeeView, SceneryLeavesTheLineOfPlayClear) {
  for (const Size& s : kSizes) {
    start(s);
    for (int32_t hole = 0; hole < kHoles * kTurns; ++hole) {
      SCOPED_TRACE(where(s, hole / kTurns) + ", first aim turned by step " + std::to_string(hole % kTurns));
      startHoleTurned(hole / kTurns, hole % kTurns);
      render();
      Vsprite* tree = scenery(kTreeImage);
      Vsprite* bag = scenery(kBagImage);
      ASSERT_NE(tree, nullptr);
      ASSERT_NE(bag, nullptr);
      const HoleLayout& h = holeLayout(hole / kTurns);
      const int32_t legs[][4] = {{h.teeX, h.teeZ, h.aimX, h.aimZ}, {h.aimX, h.aimZ, h.pinX, h.pinZ}};
      for (const auto& leg : legs) {
        // A yard at a time along the leg, in map pixels scaled by 64.
        int32_t dx = leg[2] - leg[0], dz = leg[3] - leg[1];
        int32_t steps = std::max(std::abs(dx), std::abs(dz));
        for (int32_t i = 0; i <= steps; ++i) {
          int64_t x64 = int64_t{leg[0]} * 64 + int64_t{dx} * 64 * i / std::max(steps, 1);
          int64_t z64 = int64_t{leg[1]} * 64 + int64_t{dz} * 64 * i / std::max(steps, 1);
          int64_t ox = x64 - int64_t{h.teeX} * 64, oz = z64 - int64_t{h.teeZ} * 64;
          if (ox * ox + oz * oz > int64_t{250 * 64} * (250 * 64)) continue;
          Fixed wx = static_cast<Fixed>(x64 << 9), wz = static_cast<Fixed>(z64 << 9);
          int32_t px, py, d;
          if (!project(wx, game->course->heightAt(wx, wz), wz, px, py, d)) continue;
          EXPECT_FALSE(inside(*tree, px, py)) << "the tree covers the line of play at " << px << "," << py;
          EXPECT_FALSE(inside(*bag, px, py)) << "the bag covers the line of play at " << px << "," << py;
        }
      }
    }
    TearDown();
    game = nullptr;
  }
}

// Every bunker, water and green within 250 yards of the tee that the player
// can see from it keeps at least three quarters of what shows of it in view
// when the tree and the bag are drawn: the ground under each map pixel of
// it is projected, seen where the terrain there is not nearer, and counted
// covered where the scenery changed that screen pixel.
TEST_F(TeeView, SceneryHidesNoHazardWithin250Yards) {
  int32_t hazardsSeen = 0;
  for (const Size& s : kSizes) {
    start(s);
    hideOverlays();
    // The first aim turned furthest to each side.
    for (int32_t turned = 0; turned < kHoles * 2; ++turned) {
      int32_t hole = turned / 2, step = turned % 2 ? kTurns - 1 : 0;
      SCOPED_TRACE(where(s, hole) + ", first aim turned by step " + std::to_string(step));
      startHoleTurned(hole, step);
      Frame with = render();
      Vsprite* tree = scenery(kTreeImage);
      Vsprite* bag = scenery(kBagImage);
      ASSERT_NE(tree, nullptr);
      ASSERT_NE(bag, nullptr);
      Frame without = renderWithout({tree, bag});
      const IntArray& terrain = game->courseView->frameBuffer;
      const HoleLayout& h = holeLayout(hole);
      // Hazards by connected map pixels of one surface, near the tee.
      std::vector<int32_t> label(512 * 512, -1);
      auto kindAt = [&](int32_t x, int32_t z) {
        int32_t dx = x - h.teeX, dz = z - h.teeZ;
        if (dx * dx + dz * dz > 250 * 250) return 0;
        int32_t k = game->course->surfaceAt((x << 15) + 0x4000, (z << 15) + 0x4000);
        return k == kSurfaceWater || k == kSurfaceSand || k == kSurfacePuttingGreen ? k : 0;
      };
      std::vector<int32_t> stack;
      int32_t next = 0;
      for (int32_t start = 0; start < 512 * 512; ++start) {
        int32_t kind = kindAt(start % 512, start / 512);
        if (label[static_cast<size_t>(start)] >= 0 || kind == 0) continue;
        int32_t seen = 0, covered = 0, id = next++;
        label[static_cast<size_t>(start)] = id;
        stack.push_back(start);
        while (!stack.empty()) {
          int32_t cell = stack.back();
          stack.pop_back();
          int32_t x = cell % 512, z = cell / 512;
          Fixed wx = (x << 15) + 0x4000, wz = (z << 15) + 0x4000;
          int32_t px, py, d;
          if (project(wx, game->course->heightAt(wx, wz), wz, px, py, d) &&
              static_cast<int32_t>(static_cast<uint32_t>(terrain[py * s.w + px]) >> 24) >= d) {
            ++seen;
            size_t k = static_cast<size_t>(py * s.w + px);
            covered += with[k] != without[k];
          }
          const int32_t around[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
          for (const auto& a : around) {
            int32_t nx = x + a[0], nz = z + a[1];
            if (nx < 0 || nz < 0 || nx >= 512 || nz >= 512) continue;
            size_t n = static_cast<size_t>(nz * 512 + nx);
            if (label[n] >= 0 || kindAt(nx, nz) != kind) continue;
            label[n] = id;
            stack.push_back(static_cast<int32_t>(n));
          }
        }
        if (seen < 4) continue;
        ++hazardsSeen;
        EXPECT_LE(covered * 4, seen) << "surface " << kind << " from map pixel " << start % 512 << "," << start / 512
                                     << ": " << covered << " of " << seen << " visible pixels covered";
      }
    }
    TearDown();
    game = nullptr;
  }
  EXPECT_GT(hazardsSeen, 0) << "no hazard or green was in view: the check looked at nothing";
}

// At address, for both golfers, in the full swing's stance and the putting
// stance: most of the ball still shows beside the club head.
TEST_F(TeeView, BallShowsBesideTheClubHeadAtAddress) {
  for (const Size& s : kSizes) {
    for (int32_t first : {kMaleFirst, kFemaleFirst}) {
      start(s, first);
      hideOverlays();
      startHoleTurned(0, 0);
      for (bool putting : {false, true}) {
        SCOPED_TRACE(where(s, 0) + (first == kMaleFirst ? ", the man" : ", the woman") +
                     (putting ? ", putting" : ", full swing"));
        if (putting) game->selectClub(kPutter);
        ASSERT_EQ(game->golfer->imageIndex, first + (putting ? 17 : 0));
        Vsprite* ball = game->ballSprite.get();
        Vsprite* golfer = game->golfer.get();
        auto changed = [](const Frame& a, const Frame& b) {
          int32_t n = 0;
          for (size_t k = 0; k < a.size(); ++k) n += a[k] != b[k];
          return n;
        };
        int32_t shown = changed(render(), renderWithout({ball}));
        int32_t alone = changed(renderWithout({golfer}), renderWithout({golfer, ball}));
        ASSERT_GT(alone, 10) << "the ball is drawn too small to measure";
        EXPECT_GE(shown * 4, alone * 3) << shown << " of the ball's " << alone << " pixels show";
      }
      TearDown();
      game = nullptr;
    }
  }
}

}  // namespace
