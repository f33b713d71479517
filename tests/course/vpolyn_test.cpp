// vpolyn_test.cpp -- the polygon sprite: edge store, ties and growth, point queries, palette and anti-aliased drawing.
#include "course/vpolyn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/vdisplay.h"
#include "polygon_rows.h"

namespace {

constexpr Fixed kPx = 0x8000;  // one pixel in Fixed

using polygon_rows::Crossing;
using polygon_rows::rowOf;

Ref<Vpolyn> makePoly(int32_t w, int32_t h, int32_t capacity = 64, int32_t paletteSize = 8) {
  Ref<Vpolyn> poly = make<Vpolyn>();
  poly->init(w, h, capacity, paletteSize);
  return poly;
}

// A closed polygon in pixels, drawn so that `inside` lies on its right as it
// runs clockwise on the screen (y down) and nothing on the left.
void addPolygon(Vpolyn& poly, const std::vector<std::pair<double, double>>& points, int32_t inside) {
  for (size_t i = 0; i < points.size(); ++i) {
    auto [ax, ay] = points[i];
    auto [bx, by] = points[(i + 1) % points.size()];
    poly.addLine(static_cast<Fixed>(ax * kPx), static_cast<Fixed>(ay * kPx), static_cast<Fixed>(bx * kPx),
                 static_cast<Fixed>(by * kPx), 0, inside);
  }
}

TEST(VpolynEdges, HorizontalLineAddsNothing) {
  Ref<Vpolyn> poly = makePoly(32, 32);
  poly->addLine(0, 5 * kPx, 20 * kPx, 5 * kPx + 0x7FFF, 1, 0);
  EXPECT_EQ(poly->commitEdges(), 0);
}

struct VerticalCase {
  const char* name;
  bool downward;
  int32_t expectedFill;
};

void PrintTo(const VerticalCase& c, std::ostream* out) { *out << c.name; }

class VpolynVertical : public ::testing::TestWithParam<VerticalCase> {};

// A line down the left side stores the fill on its left of travel; drawn
// upward, the fill on its right (here none).
TEST_P(VpolynVertical, TenCrossingsWithTheFillRightOfThem) {
  const VerticalCase& c = GetParam();
  Ref<Vpolyn> poly = makePoly(16, 16);
  if (c.downward) {
    poly->addLine(0, 0, 0, 10 * kPx, 1, 0);
  } else {
    poly->addLine(0, 10 * kPx, 0, 0, 1, 0);
  }
  EXPECT_EQ(poly->commitEdges(), 10);
  for (int32_t r = 0; r < 16; ++r) {
    std::vector<Crossing> expected;
    if (r < 10) expected.push_back({0, c.expectedFill, 0});
    EXPECT_EQ(rowOf(*poly, r), expected) << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Directions, VpolynVertical,
                         ::testing::Values(VerticalCase{"Downward", true, 1}, VerticalCase{"Upward", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VpolynEdges, SlopedLineStepsItsCrossingsAcrossTheRows) {
  Ref<Vpolyn> poly = makePoly(32, 8);
  // Four rows, 8 pixels across: 32 sixteenths per row.
  poly->addLine(2 * kPx, 1 * kPx, 10 * kPx, 5 * kPx, 3, 0);
  poly->commitEdges();
  for (int32_t r = 1; r < 5; ++r) {
    EXPECT_EQ(rowOf(*poly, r), (std::vector<Crossing>{{32 + 32 * (r - 1), 3, 32}})) << "row " << r;
  }
  EXPECT_TRUE(rowOf(*poly, 5).empty());
}

TEST(VpolynEdges, TiesGoAfterUnlessOrderedByWidth) {
  Ref<Vpolyn> poly = makePoly(16, 4);
  poly->addEdge(40, 1, 60, 0, 1, false);  // dx 20
  poly->addEdge(40, 1, 45, 0, 2, false);  // dx 5, same x: after
  poly->addEdge(40, 2, 60, 0, 1, false);
  poly->addEdge(40, 2, 45, 0, 2, true);  // narrower: before
  poly->addEdge(40, 2, 70, 0, 3, true);  // wider than both: after them
  poly->commitEdges();
  EXPECT_EQ(rowOf(*poly, 1), (std::vector<Crossing>{{40, 1, 20}, {40, 2, 5}}));
  EXPECT_EQ(rowOf(*poly, 2), (std::vector<Crossing>{{40, 2, 5}, {40, 1, 20}, {40, 3, 30}}));
}

// The gap buffer against a plain list per row: crossings go into rows in a
// scattered order (the gap moves both ways) through a store that starts
// with three slots (it grows several times), and a second build of the
// same object starts from an empty shape.
TEST(VpolynEdges, GapMovesAndGrowthKeepEveryRow) {
  constexpr int32_t kRows = 40;
  Ref<Vpolyn> poly = makePoly(64, kRows, 3, 64);
  std::mt19937 random(7);
  for (int build = 0; build < 2; ++build) {
    if (build == 1) poly->init(64, kRows, 3, 64);
    std::vector<std::vector<Crossing>> model(kRows);
    const int count = build == 0 ? 5000 : 300;
    for (int n = 0; n < count; ++n) {
      int32_t row = static_cast<int32_t>(random() % kRows);
      int32_t x = static_cast<int32_t>(random() % 50) * 16;
      int32_t dx = static_cast<int32_t>(random() % 9) - 4;
      int32_t fill = static_cast<int32_t>(random() % 64);
      bool tie = random() % 2;
      poly->addEdge(x, row, x + dx, 0, fill, tie);
      auto& list = model[row];
      size_t at = 0;
      while (at < list.size() && !(list[at].x > x || (list[at].x == x && tie && dx < list[at].dx))) ++at;
      list.insert(list.begin() + static_cast<long>(at), Crossing{x, fill, dx});
    }
    EXPECT_EQ(poly->commitEdges(), count);
    EXPECT_GE(poly->edgeCapacity, count);
    int32_t steps = poly->edgeCapacity / 3;
    EXPECT_TRUE(poly->edgeCapacity % 3 == 0 && (steps & (steps - 1)) == 0)
        << "the store doubles from its first 3 slots, at " << poly->edgeCapacity;
    for (int32_t r = 0; r < kRows; ++r) EXPECT_EQ(rowOf(*poly, r), model[r]) << "build " << build << " row " << r;
  }
}

// A shape built where the last crossing went into the bottom row leaves the
// gap at the end of that row; once committed, the bottom row holds only its
// own crossings, also when an earlier, larger shape left words in the store.
TEST(VpolynEdges, BottomRowHoldsNoFreeSlotsAfterCommit) {
  Ref<Vpolyn> poly = makePoly(8, 4, 16, 4);
  addPolygon(*poly, {{0, 0}, {8, 0}, {8, 4}, {0, 4}}, 1);
  poly->commitEdges();
  poly->init(8, 4, 16, 4);
  poly->addLine(2 * kPx, 3 * kPx, 2 * kPx, 4 * kPx, 1, 0);  // downward: fill 1 right of x = 2
  poly->addLine(6 * kPx, 4 * kPx, 6 * kPx, 3 * kPx, 1, 0);  // upward: no fill right of x = 6
  EXPECT_EQ(poly->commitEdges(), 2);
  EXPECT_EQ(rowOf(*poly, 3), (std::vector<Crossing>{{32, 1, 0}, {96, 0, 0}}));
  EXPECT_EQ(poly->fillIndexAt(7 * kPx, 3 * kPx + 0x4000), 0);
  EXPECT_EQ(poly->fillIndexAt(4 * kPx, 3 * kPx + 0x4000), 1);
}

TEST(VpolynEdges, FarOffXIsHeldInsideItsField) {
  Ref<Vpolyn> poly = makePoly(16, 4);
  poly->addEdge(9000, 0, 9000, 0, 3, false);
  poly->addEdge(-50, 1, -50, 0, 2, false);
  poly->addEdge(100, 2, 100 + 10000, 0, 1, false);
  poly->addEdge(100, 3, 100 - 10000, 0, 1, false);
  poly->commitEdges();
  EXPECT_EQ(rowOf(*poly, 0), (std::vector<Crossing>{{kCrossingXMax, 3, 0}}));
  EXPECT_EQ(rowOf(*poly, 1), (std::vector<Crossing>{{0, 2, 0}}));
  EXPECT_EQ(rowOf(*poly, 2), (std::vector<Crossing>{{100, 1, kCrossingDxMax}}));
  EXPECT_EQ(rowOf(*poly, 3), (std::vector<Crossing>{{100, 1, kCrossingDxMin}}));
}

// A line reaching above and below the shape adds crossings only in its rows,
// at the x the whole line has there.
TEST(VpolynEdges, LinesAreCutToTheShapesRows) {
  Ref<Vpolyn> clipped = makePoly(64, 8);
  Ref<Vpolyn> whole = makePoly(64, 40);
  clipped->addLine(1 * kPx, -20 * kPx, 30 * kPx, 30 * kPx, 1, 0);
  whole->addLine(1 * kPx, 0, 30 * kPx, 50 * kPx, 1, 0);  // the same line 20 rows lower
  EXPECT_EQ(clipped->commitEdges(), 8);
  whole->commitEdges();
  for (int32_t r = 0; r < 8; ++r) EXPECT_EQ(rowOf(*clipped, r), rowOf(*whole, r + 20)) << "row " << r;
  // Fills outside the palette are no fill.
  clipped->init(64, 8, 16, 4);
  clipped->addEdge(10, 0, 10, 0, 9, false);
  clipped->commitEdges();
  EXPECT_EQ(rowOf(*clipped, 0), (std::vector<Crossing>{{10, 0, 0}}));
}

TEST(VpolynPalette, AddColourFindsAppendsAndStopsWhenFull) {
  Ref<Vpolyn> poly = makePoly(4, 4, 4, 3);
  EXPECT_EQ(poly->paletteCount, 1);
  EXPECT_EQ(poly->addColour(0x00FF00), 1);
  EXPECT_EQ(poly->addColour(0x000000), 0) << "black is no fill";
  EXPECT_EQ(poly->addColour(0x0000FF), 2);
  EXPECT_EQ(poly->addColour(0x00FF00), 1);
  EXPECT_EQ(poly->addColour(0xFF0000), 0) << "a full palette takes no more colours";
  EXPECT_EQ(poly->paletteCount, 3);
  poly->init(4, 4, 4, 3);
  EXPECT_EQ(poly->paletteCount, 1);
  EXPECT_EQ(poly->palette[1], 0);
}

TEST(VpolynPalette, TexturesShareOneLibrary) {
  Ref<Vpolyn> poly = makePoly(4, 4, 4, 3);
  Ref<Vilib> library = make<Vilib>(make<Vdisplay>(), String::literal("no-such-library"), 0);
  poly->setTexture(1, library, 5);
  poly->setTexture(2, library, 7);
  EXPECT_EQ(poly->textureLibrary, library);
  EXPECT_EQ(poly->textureIndex[1], 5);
  EXPECT_EQ(poly->textureIndex[2], 7);
  poly->setPaletteSize(5);
  EXPECT_EQ(poly->textureIndex.length, 5);
  EXPECT_EQ(poly->textureIndex[1], 0) << "a new table starts zeroed";
  poly->setTexture(4, library, 9);
  poly->setPaletteEntry(4, 0x123456);
  poly->setPaletteSize(5);
  EXPECT_EQ(poly->textureIndex[4], 0) << "a table of the same size is cleared too";
  EXPECT_EQ(poly->palette[4], 0);
}

// A diamond and a square hole, fill 2 inside and 3 in the hole.
class VpolynQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    poly = makePoly(64, 64, 16, 4);
    poly->setPaletteEntry(2, 0x00AA00);
    poly->setPaletteEntry(3, 0x0000BB);
    // Diamond around (32, 32), radius 28.
    addPolygon(*poly, {{32, 4}, {60, 32}, {32, 60}, {4, 32}}, 2);
    // The hole: its boundary has the diamond outside and the hole inside.
    const std::vector<std::pair<double, double>> hole = {{24, 24}, {40, 24}, {40, 40}, {24, 40}};
    for (size_t i = 0; i < hole.size(); ++i) {
      auto [ax, ay] = hole[i];
      auto [bx, by] = hole[(i + 1) % hole.size()];
      poly->addLine(static_cast<Fixed>(ax * kPx), static_cast<Fixed>(ay * kPx), static_cast<Fixed>(bx * kPx),
                    static_cast<Fixed>(by * kPx), 2, 3);
    }
    poly->commitEdges();
  }

  // The fill by geometry, or -1 within a sixteenth of a pixel (plus slack) of an edge.
  static int expectedFill(double x, double y) {
    double d = std::fabs(x - 32) + std::fabs(y - 32);
    bool inHole = x > 24 && x < 40 && y > 24 && y < 40;
    double holeEdge = std::min(std::min(std::fabs(x - 24), std::fabs(x - 40)), std::min(std::fabs(y - 24), std::fabs(y - 40)));
    if (std::fabs(d - 28) < 0.2) return -1;
    if (holeEdge < 0.2 && x > 23 && x < 41 && y > 23 && y < 41) return -1;
    if (inHole) return 3;
    return d < 28 ? 2 : 0;
  }

  Ref<Vpolyn> poly;
};

// Scattered points (the cursor moves both ways) and then a coherent walk
// along rows (the cursor and the cache at work) agree with the geometry.
TEST_F(VpolynQueries, FillIndexAtMatchesTheShape) {
  std::mt19937 random(11);
  int checked = 0;
  for (int n = 0; n < 20000; ++n) {
    Fixed x = static_cast<Fixed>(random() % (64 * kPx));
    Fixed y = static_cast<Fixed>(random() % (64 * kPx));
    int expected = expectedFill(x / double(kPx), y / double(kPx));
    if (expected < 0) continue;
    ++checked;
    ASSERT_EQ(poly->fillIndexAt(x, y), expected) << "at (" << x / double(kPx) << ", " << y / double(kPx) << ")";
  }
  EXPECT_GT(checked, 15000);
  for (Fixed y = 0x1234; y < 64 * kPx; y += 3 * kPx + 77) {
    for (int pass = 0; pass < 2; ++pass) {
      for (int k = 0; k < 64 * 8; ++k) {
        Fixed x = pass == 0 ? k * (kPx / 8) : (64 * 8 - 1 - k) * (kPx / 8);
        int expected = expectedFill(x / double(kPx), y / double(kPx));
        if (expected < 0) continue;
        ASSERT_EQ(poly->fillAt(x, y), expected) << "at (" << x / double(kPx) << ", " << y / double(kPx) << ")";
      }
    }
  }
}

TEST_F(VpolynQueries, RightOfTheLastCrossingAndEmptyRows) {
  // The first query walks forward past every crossing (an empty span); the
  // next one starts at the last crossing and caches the open span.
  EXPECT_EQ(poly->fillIndexAt(62 * kPx, 32 * kPx), 0);
  EXPECT_EQ(poly->fillIndexAt(62 * kPx, 32 * kPx), 0);
  EXPECT_EQ(poly->cachedSpanEnd, kSpanEndOpen);
  EXPECT_EQ(poly->cachedFill, 0);
  EXPECT_EQ(poly->cachedRow, 32);
  EXPECT_EQ(poly->fillIndexAt(10 * kPx, 2 * kPx), 0) << "row 2 holds no crossing";
  EXPECT_EQ(poly->cachedSpanEnd, kSpanEndOpen);
  // Left of the first crossing: no fill, span from 0 up to the crossing.
  EXPECT_EQ(poly->fillIndexAt(1 * kPx, 32 * kPx), 0);
  EXPECT_EQ(poly->cachedSpanStart, 0);
  EXPECT_LE(poly->cachedSpanEnd, 4 * 16 + 16);
}

TEST_F(VpolynQueries, ColourAtUsesThePaletteAndPaletteZeroOutside) {
  poly->setPaletteEntry(0, 0x123456);
  EXPECT_EQ(poly->colourAt(32 * kPx, 10 * kPx), 0x00AA00);
  EXPECT_EQ(poly->colourAt(32 * kPx, 32 * kPx), 0x0000BB);
  EXPECT_EQ(poly->colourAt(1 * kPx, 1 * kPx), 0x123456);
  for (auto [x, y] : std::vector<std::pair<Fixed, Fixed>>{{-1, 10 * kPx}, {64 * kPx, 10 * kPx}, {10 * kPx, -1}, {10 * kPx, 64 * kPx}}) {
    EXPECT_EQ(poly->colourAt(x, y), 0x123456) << "at (" << x << ", " << y << ")";
  }
}

// A fresh shape on a reused object answers for itself, not from the span
// the previous shape left in the cache.
TEST_F(VpolynQueries, RebuildForgetsTheCachedSpan) {
  EXPECT_EQ(poly->fillAt(32 * kPx, 10 * kPx), 2);
  poly->init(64, 64, 16, 4);
  poly->commitEdges();
  EXPECT_EQ(poly->fillAt(32 * kPx, 10 * kPx), 0);
}

// Drawing into a small framebuffer at 1:1 from (0, 0).
struct Canvas {
  Canvas(int32_t w, int32_t h, int32_t background) : width(w), height(h), pixels(w * h) {
    for (int32_t i = 0; i < w * h; ++i) pixels[i] = background;
  }
  void draw(Vpolyn& poly, Fixed scale = kPx) {
    poly.computeBounds(0, 0, scale);
    poly.draw(pixels, width, height, 0, 0, std::min(width, poly.right), std::min(height, poly.bottom));
  }
  std::string row(int32_t y) const {
    std::ostringstream out;
    out << std::hex;
    for (int32_t x = 0; x < width; ++x) out << (x ? " " : "") << static_cast<uint32_t>(pixels[y * width + x]);
    return out.str();
  }
  int32_t width, height;
  IntArray pixels;
};

constexpr int32_t kBack = 0x203040;

// Edges on whole pixels draw solid colours with nothing blended; palette 0
// leaves the background.
TEST(VpolynDraw, WholePixelEdgesAreSolid) {
  Ref<Vpolyn> poly = makePoly(8, 3, 16, 4);
  int32_t red = poly->addColour(0xFF0000);
  int32_t green = poly->addColour(0x00FF00);
  // Red from x = 1 to 4, green from 4 to 6, over rows 0 and 1.
  poly->addLine(1 * kPx, 2 * kPx, 1 * kPx, 0, 0, red);
  poly->addLine(4 * kPx, 2 * kPx, 4 * kPx, 0, red, green);
  poly->addLine(6 * kPx, 0, 6 * kPx, 2 * kPx, 0, green);
  poly->commitEdges();
  Canvas canvas(8, 3, kBack);
  canvas.draw(*poly);
  const std::string expected = "203040 ff0000 ff0000 ff0000 ff00 ff00 203040 203040";
  EXPECT_EQ(canvas.row(0), expected);
  EXPECT_EQ(canvas.row(1), expected);
  EXPECT_EQ(canvas.row(2), "203040 203040 203040 203040 203040 203040 203040 203040");
}

TEST(VpolynDraw, HalfPixelEdgeBlendsHalfAndHalf) {
  Ref<Vpolyn> poly = makePoly(4, 1, 16, 4);
  int32_t red = poly->addColour(0xFF0000);
  poly->addLine(kPx / 2, 1 * kPx, kPx / 2, 0, 0, red);  // x = 8 sixteenths
  poly->addLine(3 * kPx, 0, 3 * kPx, 1 * kPx, 0, red);
  poly->commitEdges();
  Canvas canvas(4, 1, 0x0000FF);
  canvas.draw(*poly);
  EXPECT_EQ(canvas.row(0), "ff7f007f ff0000 ff0000 ff");
}

// A sloped crossing shares each pixel it cuts by the area on either side of
// the edge: first, inner and last pixels of an edge from x = 0.5 to 3.5.
TEST(VpolynDraw, CoverageFollowsTheAreaOnEachSideOfTheEdge) {
  Ref<Vpolyn> poly = makePoly(6, 1, 16, 4);
  int32_t white = poly->addColour(0xFFFFFF);
  // One row; the edge runs from x = 0.5 at the top to 3.5 at the bottom,
  // white on its right (travelling upward: the right of travel).
  poly->addEdge(8, 0, 8 + 48, 0, white, true);
  poly->commitEdges();
  Canvas canvas(6, 1, 0x000000);
  canvas.draw(*poly);
  for (int32_t px = 0; px < 6; ++px) {
    // Area of pixel px right of the edge x = 0.5 + 3 y, y in [0, 1].
    double area = 0;
    for (int s = 0; s < 3000; ++s) {
      double y = (s + 0.5) / 3000;
      double edge = 0.5 + 3 * y;
      area += std::clamp(px + 1 - edge, 0.0, 1.0) / 3000;
    }
    int32_t expected = static_cast<int32_t>(std::lround(255 * area));
    int32_t pixel = canvas.pixels[px];
    EXPECT_NEAR(pixel & 0xFF, expected, 1) << "pixel " << px;
    EXPECT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF) << "pixel " << px;
    if (px <= 3) {
      EXPECT_EQ(static_cast<uint32_t>(pixel) >> 24, 0xFFu) << "blended pixel " << px;
    }
  }
  EXPECT_EQ(canvas.pixels[4], 0xFFFFFF);
}

// Twice the size: every shape pixel covers two by two screen pixels; half
// the size: every other shape pixel.
TEST(VpolynDraw, ScaledDrawing) {
  Ref<Vpolyn> poly = makePoly(8, 4, 16, 4);
  int32_t red = poly->addColour(0xFF0000);
  addPolygon(*poly, {{2, 0}, {6, 0}, {6, 2}, {2, 2}}, red);
  poly->commitEdges();
  Canvas big(16, 8, kBack);
  big.draw(*poly, 2 * kPx);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      int32_t expected = (x >= 4 && x < 12 && y < 4) ? 0xFF0000 : kBack;
      EXPECT_EQ(big.pixels[y * 16 + x], expected) << "at (" << x << ", " << y << ")";
    }
  }
  Canvas small(4, 2, kBack);
  small.draw(*poly, kPx / 2);
  EXPECT_EQ(small.row(0), "203040 ff0000 ff0000 203040");
  EXPECT_EQ(small.row(1), "203040 203040 203040 203040");
}

TEST(VpolynDraw, ClipRectangleIsRespected) {
  Ref<Vpolyn> poly = makePoly(8, 4, 16, 4);
  int32_t red = poly->addColour(0xFF0000);
  addPolygon(*poly, {{0, 0}, {8, 0}, {8, 4}, {0, 4}}, red);
  poly->commitEdges();
  Canvas canvas(8, 4, kBack);
  poly->computeBounds(0, 0, kPx);
  poly->draw(canvas.pixels, 8, 4, 2, 1, 5, 3);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      int32_t expected = (x >= 2 && x < 5 && y >= 1 && y < 3) ? 0xFF0000 : kBack;
      EXPECT_EQ(canvas.pixels[y * 8 + x], expected) << "at (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
