// vswf_test.cpp -- the SWF reader against files from the SWF writer: bits, tags, styles, records, curves, turns, damage.
#include "course/vswf.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/device.h"
#include "swf/many_edges.h"
#include "swf/swf_writer.h"
#include "polygon_rows.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr Fixed kPx = 0x8000;
// Sixteen file units per target pixel: the frame fits the target exactly
// for the power-of-two sizes used here.
constexpr int32_t kUnit = 16;

// A private program folder for the files of one test.
class SwfFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tolvane-vswf-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    savedFolder_ = device().programFolder();
    device().setProgramFolder(folder_.string() + "/");
  }
  void TearDown() override {
    device().setProgramFolder(savedFolder_);
    fs::remove_all(folder_);
  }

  void writeFile(const char* name, const Bytes& bytes) {
    ASSERT_TRUE(swf::saveFile((folder_ / name).string(), bytes));
  }

  // Writes the bytes as "drawing" and reads them into a fresh polygon.
  Ref<Vpolyn> loadBytes(const Bytes& bytes, int32_t size = 256, int32_t angle = 0, int32_t paletteSize = 8) {
    writeFile("drawing", bytes);
    Ref<Vpolyn> poly = make<Vpolyn>();
    reader->load(poly, String::literal("drawing"), size, size, 64, paletteSize, angle);
    return poly;
  }

  // A reader positioned on raw bytes, for the bit-level reads.
  void openRaw(const Bytes& bytes) {
    writeFile("raw", bytes);
    reader->stream = InputStream::open(String::literal("raw"));
    ASSERT_TRUE(reader->stream);
  }

  Ref<Vswf> reader = make<Vswf>();
  fs::path folder_;
  std::string savedFolder_;
};

// A square frame of size pixels, in file units.
swf::Movie frameOf(int32_t size) { return swf::Movie(swf::Rect{0, size * kUnit, 0, size * kUnit}); }

std::vector<std::pair<int32_t, int32_t>> squarePx(int32_t l, int32_t t, int32_t r, int32_t b) {
  return {{l * kUnit, t * kUnit}, {r * kUnit, t * kUnit}, {r * kUnit, b * kUnit}, {l * kUnit, b * kUnit}};
}

swf::Shape squareShape(int32_t l, int32_t t, int32_t r, int32_t b, swf::Colour colour) {
  swf::Shape shape;
  shape.fills.push_back(colour);
  shape.boundaries.push_back(swf::closedPolygon(squarePx(l, t, r, b), 1, 0));
  return shape;
}

using polygon_rows::Crossing;
using polygon_rows::rowOf;

// The fill at the middle of pixel (x, y).
int32_t fillAtPixel(Vpolyn& poly, double x, double y) {
  return poly.fillIndexAt(static_cast<Fixed>(x * kPx) + kPx / 2, static_cast<Fixed>(y * kPx) + kPx / 2);
}

// ---- the bit reader -------------------------------------------------------

TEST_F(SwfFiles, BitReads) {
  // 101 00011 | 1111 0000 | 0x34 0x12 | 0x78 0x56 0x34 0x12 | 0x0A 0x0B 0x0C 0x0D
  openRaw({0b10100011, 0b11110000, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x0A, 0x0B, 0x0C, 0x0D});
  EXPECT_EQ(reader->readSignedBits(0), 0);
  EXPECT_EQ(reader->readSignedBits(3), -3) << "bits 101";
  EXPECT_EQ(reader->readBits(9), 0b000111111) << "across the byte boundary";
  EXPECT_EQ(reader->readSignedBits(4), 0) << "bits 0000";
  EXPECT_EQ(reader->readU16(), 0x1234);
  EXPECT_EQ(reader->readU32(), 0x12345678);
  EXPECT_EQ(reader->readBits(4), 0);  // of 0x0A
  EXPECT_EQ(reader->readColour(0), 0x0B0C0D) << "aligned first";
  EXPECT_EQ(reader->readByte(), -1);
  EXPECT_EQ(reader->readU16(), -1) << "at the end of the file";
  EXPECT_EQ(reader->position, 12 + 3);
  reader->stream->close();
}

TEST_F(SwfFiles, ColourWithAlphaAndSignedWidths) {
  openRaw({0x11, 0x22, 0x33, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00});
  EXPECT_EQ(reader->readColour(3), static_cast<int32_t>(0x80112233));
  EXPECT_EQ(reader->readSignedBits(1), -1);
  EXPECT_EQ(reader->readSignedBits(31), -1);
  EXPECT_EQ(reader->readBits(32), -1);
  EXPECT_EQ(reader->readSignedBits(16), -32768);
  reader->stream->close();
}

TEST(VswfGeometry, SegmentDistanceSq) {
  Ref<Vswf> r = make<Vswf>();
  constexpr int32_t kFar = 0x7FFFFFFF;
  struct Case {
    int32_t px, py, ax, ay, bx, by, expected;
  };
  // The last case is 5, not 4: the projection is truncated to Q15 and its
  // product back to whole pixels.
  for (Case c : {Case{0, 0, 0, 0, 9, 9, 0}, {9, 9, 0, 0, 9, 9, 0}, {1, 1, 4, 4, 4, 4, kFar},
                 {0, 5, -10, 0, 10, 0, 25}, {12, 1, 0, 0, 10, 0, kFar}, {-1, 1, 0, 0, 10, 0, kFar},
                 {5, 0, 0, 0, 10, 0, 0}, {2, 7, 0, 0, 0, 10, 5}}) {
    EXPECT_EQ(r->segmentDistanceSq(c.px, c.py, c.ax, c.ay, c.bx, c.by), c.expected)
        << "point (" << c.px << ", " << c.py << ") to (" << c.ax << ", " << c.ay << ")-(" << c.bx << ", " << c.by
        << ")";
  }
}

// ---- whole files ----------------------------------------------------------

// A frame fitted to the target with one square over pixels 100 to 200.
TEST_F(SwfFiles, SquareGivesTwoCrossingsPerRow) {
  swf::Movie movie = frameOf(256);
  movie.addShape(squareShape(100, 100, 200, 200, {0x20, 0x80, 0x20}));
  Ref<Vpolyn> poly = loadBytes(movie.bytes());
  EXPECT_EQ(poly->paletteCount, 2);
  EXPECT_EQ(poly->palette[1], 0x208020);
  for (int32_t r = 0; r < 256; ++r) {
    std::vector<Crossing> expected;
    if (r >= 100 && r < 200) expected = {{100 * 16, 1, 0}, {200 * 16, 0, 0}};
    ASSERT_EQ(rowOf(*poly, r), expected) << "row " << r;
  }
}

// Tags of other codes between the shapes are skipped by their length, in
// both header forms; their bodies look like shape records on purpose.
TEST_F(SwfFiles, OtherTagsAreSkipped) {
  swf::Movie movie = frameOf(64);
  movie.addShape(squareShape(4, 4, 12, 12, {0xFF, 0, 0}));
  movie.addTag(9, {0xFF, 0xFF, 0xFF});                 // short form
  movie.addTag(26, Bytes(40, 0xFF), true);            // long form of a short body
  movie.addTag(12, Bytes(300, 0x85));                 // long form, long body
  movie.addTag(24, {});                               // empty
  movie.addShape(squareShape(20, 20, 30, 30, {0, 0, 0xFF}));
  Ref<Vpolyn> poly = loadBytes(movie.bytes(), 64);
  EXPECT_EQ(poly->paletteCount, 3);
  EXPECT_EQ(fillAtPixel(*poly, 8, 8), 1);
  EXPECT_EQ(fillAtPixel(*poly, 25, 25), 2);
  EXPECT_EQ(fillAtPixel(*poly, 15, 15), 0);
}

TEST_F(SwfFiles, RingWithAHole) {
  swf::Shape shape;
  shape.fills = {{0xC0, 0xC0, 0x00}};
  shape.boundaries.push_back(swf::closedPolygon(squarePx(8, 8, 56, 56), 1, 0));
  shape.boundaries.push_back(swf::closedPolygon(squarePx(24, 24, 40, 40), 0, 1));
  swf::Movie movie = frameOf(64);
  movie.addShape(shape);
  Ref<Vpolyn> poly = loadBytes(movie.bytes(), 64);
  EXPECT_EQ(poly->paletteCount, 2);
  for (int32_t r = 24; r < 40; ++r) {
    EXPECT_EQ(rowOf(*poly, r), (std::vector<Crossing>{{8 * 16, 1, 0}, {24 * 16, 0, 0}, {40 * 16, 1, 0}, {56 * 16, 0, 0}}))
        << "row " << r;
  }
  EXPECT_EQ(poly->colourAt(12 * kPx, 30 * kPx), 0xC0C000);
  EXPECT_EQ(poly->colourAt(30 * kPx, 30 * kPx), 0) << "the hole";
  EXPECT_EQ(poly->colourAt(30 * kPx, 12 * kPx), 0xC0C000);
  EXPECT_EQ(poly->colourAt(60 * kPx, 30 * kPx), 0);
}

// Two regions meeting along one edge, which is written once with a fill on
// either side: one crossing per row there, the right region's fill.
TEST_F(SwfFiles, TwoRegionsShareAnEdge) {
  swf::Shape shape;
  shape.fills = {{0xFF, 0, 0}, {0, 0, 0xFF}};
  auto outline = [](std::vector<std::pair<int32_t, int32_t>> px, int left, int right) {
    swf::Boundary b;
    b.leftFill = left;
    b.rightFill = right;
    b.startX = px[0].first * kUnit;
    b.startY = px[0].second * kUnit;
    for (size_t i = 1; i < px.size(); ++i) b.segments.push_back({px[i].first * kUnit, px[i].second * kUnit});
    return b;
  };
  // Left region A (fill 1) on x 10..30, right region B (fill 2) on 30..50,
  // rows 10..40. Each outer part runs with its region on the left of
  // travel; the shared edge runs down x = 30, where the left of travel (y
  // growing downward) is +x: B on the left, A on the right.
  shape.boundaries.push_back(outline({{30, 10}, {10, 10}, {10, 40}, {30, 40}}, 1, 0));
  shape.boundaries.push_back(outline({{30, 40}, {50, 40}, {50, 10}, {30, 10}}, 2, 0));
  shape.boundaries.push_back(outline({{30, 10}, {30, 40}}, 2, 1));
  swf::Movie movie = frameOf(64);
  movie.addShape(shape);
  Ref<Vpolyn> poly = loadBytes(movie.bytes(), 64);
  for (int32_t r = 10; r < 40; ++r) {
    EXPECT_EQ(rowOf(*poly, r), (std::vector<Crossing>{{10 * 16, 1, 0}, {30 * 16, 2, 0}, {50 * 16, 0, 0}})) << "row " << r;
  }
  EXPECT_EQ(poly->colourAt(20 * kPx, 20 * kPx), 0xFF0000);
  EXPECT_EQ(poly->colourAt(40 * kPx, 20 * kPx), 0x0000FF);
}

// A point right of the frame's centre lands below the target's centre after
// a quarter turn; the turn is clockwise on the screen at every step.
TEST_F(SwfFiles, QuarterTurn) {
  swf::Movie movie = frameOf(64);
  movie.addShape(squareShape(44, 28, 52, 36, {0xFF, 0xFF, 0}));  // right of the centre (32, 32)
  Bytes bytes = movie.bytes();
  Ref<Vpolyn> straight = loadBytes(bytes, 64, 0);
  EXPECT_EQ(fillAtPixel(*straight, 48, 32), 1);
  Ref<Vpolyn> turned = loadBytes(bytes, 64, 0x2000);
  EXPECT_EQ(fillAtPixel(*turned, 48, 32), 0);
  EXPECT_EQ(fillAtPixel(*turned, 32, 48), 1) << "below the centre";
  EXPECT_EQ(fillAtPixel(*turned, 32, 16), 0);
  EXPECT_EQ(fillAtPixel(*turned, 16, 32), 0);
  Ref<Vpolyn> half = loadBytes(bytes, 64, 0x4000);
  EXPECT_EQ(fillAtPixel(*half, 16, 32), 1) << "half a turn: left of the centre";
  Ref<Vpolyn> eighth = loadBytes(bytes, 64, 0x1000);
  EXPECT_EQ(fillAtPixel(*eighth, 43, 43), 1) << "an eighth: lower right";
}

TEST_F(SwfFiles, DefineShape3KeepsTheAlpha) {
  swf::Movie movie = frameOf(64);
  movie.addShape(squareShape(8, 8, 16, 16, {0x11, 0x22, 0x33, 0x80}), true);
  movie.addShape(squareShape(20, 20, 30, 30, {0x44, 0x55, 0x66, 0x80}), false);
  Ref<Vpolyn> poly = loadBytes(movie.bytes(), 64);
  EXPECT_EQ(poly->paletteCount, 3);
  EXPECT_EQ(poly->palette[1], static_cast<int32_t>(0x80112233));
  EXPECT_EQ(poly->palette[2], 0x445566) << "a version 1 shape reads three bytes";
  EXPECT_EQ(fillAtPixel(*poly, 25, 25), 2) << "the bytes after the alpha read in step";
}

// A disc of four quadratic quarters about (32, 32) with a radius of 24:
// flattened, its edges follow the curve to within a pixel.
TEST_F(SwfFiles, CurvedDiscRoundTrip) {
  swf::Shape shape;
  shape.fills = {{0xFF, 0x80, 0}};
  swf::Boundary disc;
  disc.leftFill = 0;
  disc.rightFill = 1;
  const int32_t c = 32 * kUnit, r = 24 * kUnit;
  disc.startX = c;
  disc.startY = c - r;
  disc.segments = {{c + r, c, true, c + r, c - r},
                   {c, c + r, true, c + r, c + r},
                   {c - r, c, true, c - r, c + r},
                   {c, c - r, true, c - r, c - r}};
  shape.boundaries.push_back(disc);
  swf::Movie movie = frameOf(64);
  movie.addShape(shape);
  Ref<Vpolyn> poly = loadBytes(movie.bytes(), 64);
  // The curve sampled densely: each quarter is B(t) of its end and control points.
  std::vector<std::pair<double, double>> curve;
  const double quarters[4][6] = {{32, 8, 56, 8, 56, 32}, {56, 32, 56, 56, 32, 56}, {32, 56, 8, 56, 8, 32}, {8, 32, 8, 8, 32, 8}};
  for (const auto& q : quarters) {
    for (int k = 0; k <= 400; ++k) {
      double t = k / 400.0;
      curve.emplace_back((1 - t) * (1 - t) * q[0] + 2 * t * (1 - t) * q[2] + t * t * q[4],
                         (1 - t) * (1 - t) * q[1] + 2 * t * (1 - t) * q[3] + t * t * q[5]);
    }
  }
  // Inside the curve: sqrt(1 - |x|) + sqrt(1 - |y|) > 1 in radius units from the centre.
  auto inside = [](double x, double y) {
    double ax = std::fabs(x - 32) / 24, ay = std::fabs(y - 32) / 24;
    return ax < 1 && ay < 1 && std::sqrt(1 - ax) + std::sqrt(1 - ay) > 1;
  };
  int checked = 0;
  for (int32_t row = 0; row < 64; ++row) {
    if (row >= 8 && row < 56) {
      EXPECT_EQ(rowOf(*poly, row).size(), 2u) << "row " << row;
    }
    for (double x = 0.25; x < 64; x += 0.5) {
      double y = row + 0.5;
      double nearest = 1e9;
      for (auto [cx, cy] : curve) nearest = std::min(nearest, std::hypot(cx - x, cy - y));
      if (nearest < 1.0) continue;
      ASSERT_EQ(poly->fillIndexAt(static_cast<Fixed>(x * kPx), static_cast<Fixed>(y * kPx)), inside(x, y) ? 1 : 0)
          << "at (" << x << ", " << y << ")";
      ++checked;
    }
  }
  EXPECT_GT(checked, 3000);
}

// Records every edge the reader hands the polygon.
class EdgeRecorder : public Vpolyn {
 public:
  struct Edge {
    Fixed x0, y0, x1, y1;
  };
  void addLine(Fixed x0, Fixed y0, Fixed x1, Fixed y1, int32_t f0, int32_t f1) override {
    edges_.push_back({x0, y0, x1, y1});
    Vpolyn::addLine(x0, y0, x1, y1, f0, f1);
  }
  std::vector<Edge> edges_;
};

TEST(VswfCurves, CurvesWithinARowAreOneEdge) {
  Ref<Vswf> reader = make<Vswf>();
  Ref<EdgeRecorder> recorder = make<EdgeRecorder>();
  recorder->init(64, 64, 64, 4);
  reader->target = recorder;
  // Ends and control in row 5, far apart: the distance test would split it.
  reader->curve(2 * kPx, 5 * kPx + 100, 30 * kPx, 5 * kPx + 30000, 60 * kPx, 5 * kPx + 200);
  ASSERT_EQ(recorder->edges_.size(), 1u);
  EXPECT_EQ(recorder->edges_[0].x0, 2 * kPx);
  EXPECT_EQ(recorder->edges_[0].x1, 60 * kPx);
  // Ends in adjacent rows, the control point in the row of one of them.
  recorder->edges_.clear();
  reader->curve(2 * kPx, 5 * kPx, 40 * kPx, 6 * kPx + 10, 60 * kPx, 6 * kPx + 20);
  EXPECT_EQ(recorder->edges_.size(), 1u);
}

// A large curve becomes a chain of edges from its start to its end, each
// close to the true curve.
TEST(VswfCurves, LargeCurvesAreFlattenedAlongTheCurve) {
  Ref<Vswf> reader = make<Vswf>();
  Ref<EdgeRecorder> recorder = make<EdgeRecorder>();
  recorder->init(512, 512, 64, 4);
  reader->target = recorder;
  const double p0[2] = {10, 500}, pc[2] = {250, -300}, p1[2] = {500, 480};
  reader->curve(static_cast<Fixed>(p0[0] * kPx), static_cast<Fixed>(p0[1] * kPx), static_cast<Fixed>(pc[0] * kPx),
                static_cast<Fixed>(pc[1] * kPx), static_cast<Fixed>(p1[0] * kPx), static_cast<Fixed>(p1[1] * kPx));
  const auto& edges = recorder->edges_;
  ASSERT_GT(edges.size(), 8u);
  EXPECT_LT(edges.size(), 2000u);
  EXPECT_EQ(edges.front().x0, static_cast<Fixed>(p0[0] * kPx));
  EXPECT_EQ(edges.back().y1, static_cast<Fixed>(p1[1] * kPx));
  for (size_t i = 1; i < edges.size(); ++i) {
    ASSERT_EQ(edges[i].x0, edges[i - 1].x1) << "edge " << i;
    ASSERT_EQ(edges[i].y0, edges[i - 1].y1) << "edge " << i;
  }
  for (const auto& e : edges) {
    // Distance of the edge's midpoint from the curve, by a dense search.
    double mx = (e.x0 + e.x1) / 2.0 / kPx, my = (e.y0 + e.y1) / 2.0 / kPx;
    double best = 1e9;
    for (int k = 0; k <= 20000; ++k) {
      double t = k / 20000.0;
      double x = (1 - t) * (1 - t) * p0[0] + 2 * t * (1 - t) * pc[0] + t * t * p1[0];
      double y = (1 - t) * (1 - t) * p0[1] + 2 * t * (1 - t) * pc[1] + t * t * p1[1];
      best = std::min(best, std::hypot(x - mx, y - my));
    }
    EXPECT_LT(best, 2.0) << "edge from (" << e.x0 / double(kPx) << ", " << e.y0 / double(kPx) << ")";
  }
}

// Fill styles: gradients and bitmaps are read and not drawn, a style
// number beyond the array is no fill, and new styles inside the records
// replace the array. Bodies written field by field.
TEST_F(SwfFiles, StyleArraysGradientsBitmapsAndNewStyles) {
  swf::BitWriter w;
  w.writeU16(1);
  swf::writeRect(w, swf::Rect{0, 1024, 0, 1024});
  w.writeU8(3);
  // Style 1: a linear gradient with two stops.
  w.writeU8(0x10);
  w.writeUnsigned(1, 1);  // matrix with a scale
  w.writeUnsigned(3, 5);
  w.writeSigned(1, 3);
  w.writeSigned(-1, 3);
  w.writeUnsigned(0, 1);  // no rotation
  w.writeUnsigned(0, 5);  // translation in no bits
  w.writeU8(2);
  w.writeU8(0);
  w.writeU8(0xAA), w.writeU8(0xAA), w.writeU8(0xAA);
  w.writeU8(255);
  w.writeU8(0xBB), w.writeU8(0xBB), w.writeU8(0xBB);
  // Style 2: a bitmap.
  w.writeU8(0x41);
  w.writeU16(7);
  w.writeUnsigned(0, 1), w.writeUnsigned(0, 1), w.writeUnsigned(0, 5);
  // Style 3: solid.
  w.writeU8(0);
  w.writeU8(0x12), w.writeU8(0x34), w.writeU8(0x56);
  // One line style.
  w.writeU8(1);
  w.writeU16(20);
  w.writeU8(1), w.writeU8(2), w.writeU8(3);
  w.writeUnsigned(3, 4);  // fill bits
  w.writeUnsigned(1, 4);  // line bits

  // A strip of the style from x0 to x1: down at x0 and back up at x1, the
  // style on the left of travel both times, nothing on the right.
  auto strip = [&w](int32_t x0, int32_t x1, uint32_t style, bool lineStyle) {
    w.writeUnsigned(0, 1);
    w.writeUnsigned(0x01 | 0x02 | 0x04 | (lineStyle ? 0x08 : 0), 5);
    w.writeUnsigned(12, 5);
    w.writeSigned(x0 * kUnit, 12);
    w.writeSigned(0, 12);
    w.writeUnsigned(style, 3);  // fill 0
    w.writeUnsigned(0, 3);      // fill 1
    if (lineStyle) w.writeUnsigned(1, 1);
    const int32_t down = 64 * kUnit - 1;
    w.writeUnsigned(0b11, 2), w.writeUnsigned(10, 4), w.writeUnsigned(0b01, 2), w.writeSigned(down, 12);
    w.writeUnsigned(0b11, 2), w.writeUnsigned(10, 4), w.writeUnsigned(0b00, 2), w.writeSigned((x1 - x0) * kUnit, 12);
    w.writeUnsigned(0b11, 2), w.writeUnsigned(10, 4), w.writeUnsigned(0b01, 2), w.writeSigned(-down, 12);
  };
  strip(4, 8, 1, true);    // gradient: no fill
  strip(12, 16, 2, false);  // bitmap: no fill
  strip(20, 24, 3, false);  // solid
  strip(28, 32, 5, false);  // beyond the array: no fill
  // New styles: one solid, then a strip in it.
  w.writeUnsigned(0, 1);
  w.writeUnsigned(0x10, 5);
  w.writeU8(1);
  w.writeU8(0);
  w.writeU8(0x65), w.writeU8(0x43), w.writeU8(0x21);
  w.writeU8(0);
  w.writeUnsigned(3, 4);
  w.writeUnsigned(0, 4);
  strip(36, 40, 1, false);
  strip(44, 48, 3, false);  // style 3 of the old array is gone
  w.writeUnsigned(0, 6);

  swf::Movie movie = frameOf(64);
  movie.addTag(2, w.bytes());
  movie.addShape(squareShape(50, 50, 60, 60, {0xFE, 0xFE, 0xFE}));  // read in step after it
  Ref<Vpolyn> poly = loadBytes(movie.bytes(), 64);
  EXPECT_EQ(poly->paletteCount, 4);
  EXPECT_EQ(poly->colourAt(6 * kPx, 30 * kPx), 0) << "gradient";
  EXPECT_EQ(poly->colourAt(14 * kPx, 30 * kPx), 0) << "bitmap";
  EXPECT_EQ(poly->colourAt(22 * kPx, 30 * kPx), 0x123456) << "solid";
  EXPECT_EQ(poly->colourAt(30 * kPx, 30 * kPx), 0) << "style beyond the array";
  EXPECT_EQ(poly->colourAt(38 * kPx, 30 * kPx), 0x654321) << "new styles";
  EXPECT_EQ(poly->colourAt(46 * kPx, 30 * kPx), 0) << "a style of the replaced array";
  EXPECT_EQ(poly->colourAt(55 * kPx, 55 * kPx), 0xFEFEFE) << "the next shape";
}

TEST_F(SwfFiles, MissingFileLeavesAnEmptyPolygon) {
  swf::Movie movie = frameOf(64);
  movie.addShape(squareShape(8, 8, 56, 56, {0xFF, 0, 0}));
  Ref<Vpolyn> poly = loadBytes(movie.bytes(), 64);
  ASSERT_EQ(poly->colourAt(30 * kPx, 30 * kPx), 0xFF0000);
  ::testing::internal::CaptureStdout();
  reader->load(poly, String::literal("nothing-here"), 64, 64, 64, 8, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not open \n");
  EXPECT_EQ(poly->paletteCount, 1);
  for (int32_t r = 0; r < 64; ++r) ASSERT_TRUE(rowOf(*poly, r).empty()) << "row " << r;
  EXPECT_EQ(poly->colourAt(30 * kPx, 30 * kPx), 0);
  EXPECT_EQ(poly->colourAt(30 * kPx, 63 * kPx), 0);
}

// One reader, several files one after the other, one of them cut short.
TEST_F(SwfFiles, ReaderIsReusable) {
  swf::Movie a = frameOf(64);
  a.addShape(squareShape(8, 8, 16, 16, {0xFF, 0, 0}));
  Bytes cut = a.bytes();
  cut.erase(cut.end() - 9, cut.end());
  swf::Movie b = frameOf(64);
  b.addShape(squareShape(30, 30, 40, 40, {0, 0xFF, 0}));
  loadBytes(cut, 64);
  Ref<Vpolyn> poly = loadBytes(b.bytes(), 64);
  EXPECT_EQ(poly->paletteCount, 2);
  EXPECT_EQ(poly->colourAt(35 * kPx, 35 * kPx), 0x00FF00);
  EXPECT_EQ(poly->colourAt(12 * kPx, 12 * kPx), 0);
}

// A loader that keeps its file builds what a reading one builds, at every
// angle; later builds come from memory (a changed file goes unseen until
// another name is opened), and a file too long to keep is read every time.
TEST_F(SwfFiles, AKeptFileBuildsWhatTheFileGives) {
  swf::Movie first = frameOf(64);
  first.addShape(squareShape(8, 8, 40, 24, {0xFF, 0, 0}));
  first.addShape(squareShape(20, 30, 56, 56, {0, 0, 0xFF}));
  swf::Movie second = frameOf(64);
  second.addShape(squareShape(30, 30, 40, 40, {0, 0xFF, 0}));
  swf::Movie tooLong = frameOf(64);
  tooLong.addTag(12, Bytes(kSwfKeptBytes, 0x85));
  tooLong.addShape(squareShape(4, 4, 12, 12, {0xFF, 0xFF, 0}));
  writeFile("drawing", first.bytes());
  writeFile("other", second.bytes());
  writeFile("long", tooLong.bytes());
  Ref<Vswf> keeper = make<Vswf>();
  keeper->keepsFile = true;
  auto sameBuild = [&](const char* name, int32_t angle, const std::string& what) {
    Ref<Vpolyn> read = make<Vpolyn>();
    Ref<Vpolyn> kept = make<Vpolyn>();
    reader->load(read, String::literal(name), 64, 64, 64, 4, angle);
    keeper->load(kept, String::literal(name), 64, 64, 64, 4, angle);
    ASSERT_EQ(kept->paletteCount, read->paletteCount) << what;
    for (int32_t i = 0; i < read->paletteCount; ++i) EXPECT_EQ(kept->palette[i], read->palette[i]) << what;
    for (int32_t r = 0; r < 64; ++r) ASSERT_EQ(rowOf(*kept, r), rowOf(*read, r)) << what << " row " << r;
  };
  for (int32_t angle : {0, 0x400, 0x2000, 0x5C00}) sameBuild("drawing", angle, "angle " + std::to_string(angle));
  sameBuild("long", 0, "a file too long to keep");
  sameBuild("other", 0, "another name");
  // The kept bytes are those of "other" now; a change on disk is not read.
  writeFile("other", first.bytes());
  Ref<Vpolyn> poly = make<Vpolyn>();
  keeper->load(poly, String::literal("other"), 64, 64, 64, 4, 0);
  EXPECT_EQ(poly->paletteCount, 2);
  EXPECT_EQ(fillAtPixel(*poly, 35, 35), 1) << "the kept drawing";
  EXPECT_EQ(fillAtPixel(*poly, 10, 10), 0);
  sameBuild("drawing", 0x1000, "back to the first name");
}

// The structure a polygon must keep whatever it was fed.
void expectSound(Vpolyn& poly, const std::string& what) {
  int32_t rows = poly.getHeight();
  ASSERT_EQ(poly.rowStart[0], 0) << what;
  for (int32_t r = 0; r < rows; ++r) {
    ASSERT_LE(poly.rowStart[r], poly.rowStart[r + 1]) << what << " row " << r;
    for (int32_t i = poly.rowStart[r]; i < poly.rowStart[r + 1]; ++i) {
      ASSERT_LT(crossingFill(poly.edges[i]), poly.paletteCount) << what << " row " << r;
      if (i > poly.rowStart[r]) {
        ASSERT_LE(crossingX(poly.edges[i - 1]), crossingX(poly.edges[i])) << what;
      }
    }
  }
  ASSERT_LE(poly.rowStart[rows], poly.edgeCapacity) << what;
}

// Damaged files: every truncation of valid files and bytes overwritten at
// random read to an end without leaving the arrays (run under the address
// sanitizer to see it), and leave a sound polygon that draws and answers.
TEST_F(SwfFiles, DamagedFilesAreReadSafely) {
  swf::Movie movie = frameOf(32);
  swf::Shape shape;
  shape.fills = {{0xFF, 0, 0}, {0, 0xFF, 0}};
  shape.boundaries.push_back(swf::closedPolygon(squarePx(2, 2, 30, 30), 1, 0));
  swf::Boundary curved;
  curved.leftFill = 1;
  curved.rightFill = 2;
  curved.startX = 8 * kUnit;
  curved.startY = 8 * kUnit;
  curved.segments = {{24 * kUnit, 8 * kUnit, true, 16 * kUnit, 0}, {24 * kUnit, 24 * kUnit},
                     {8 * kUnit, 24 * kUnit, true, 16 * kUnit, 31 * kUnit}, {8 * kUnit, 8 * kUnit}};
  shape.boundaries.push_back(curved);
  movie.addShape(shape, true);
  movie.addTag(9, {1, 2, 3});
  movie.addShape(squareShape(10, 10, 20, 20, {0, 0, 0xFF}));
  const Bytes good = movie.bytes();

  IntArray pixels(32 * 32);
  // Read from memory: thousands of files would spend the time on the disk.
  auto exercise = [&](Bytes bytes, const std::string& what) {
    Ref<Vpolyn> poly = make<Vpolyn>();
    poly->init(32, 32, 64, 3);
    reader->target = poly;
    Ref<InputStream> input = make<InputStream>();
    bytes.push_back(0);  // fmemopen wants a non-empty buffer; the size below leaves this out
    input->file = ::fmemopen(bytes.data(), bytes.size() - 1, "rb");
    ASSERT_NE(input->file, nullptr);
    reader->readStream(input, 0x1400);
    expectSound(*poly, what);
    poly->computeBounds(0, 0, kPx);
    poly->draw(pixels, 32, 32, 0, 0, 32, 32);
    for (int32_t y = 0; y < 32; y += 3) {
      for (int32_t x = 0; x < 32; x += 3) poly->colourAt(x * kPx, y * kPx);
    }
  };
  for (size_t n = 0; n <= good.size(); ++n) exercise(Bytes(good.begin(), good.begin() + static_cast<long>(n)), "cut at " + std::to_string(n));
  std::mt19937 random(3);
  for (int trial = 0; trial < 20000; ++trial) {
    Bytes bad = good;
    int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) bad[8 + random() % (bad.size() - 8)] = static_cast<uint8_t>(random());
    exercise(bad, "trial " + std::to_string(trial));
  }
  // Random bytes after a valid header, and a huge skipped tag.
  for (int trial = 0; trial < 2000; ++trial) {
    Bytes bad(good.begin(), good.begin() + 19);  // the header
    for (int k = 0; k < 200; ++k) bad.push_back(static_cast<uint8_t>(random()));
    exercise(bad, "noise " + std::to_string(trial));
  }
  Bytes hugeTag(good.begin(), good.begin() + 19);
  for (uint8_t b : {0x7F, 0x02, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2}) hugeTag.push_back(b);
  exercise(hugeTag, "huge tag");
}

// The wind arrow the build writes: two palette entries, the tip up at angle
// 0, turned clockwise, and every one of the game's 32 turns inside 24 x 24.
TEST(WindArrow, BuiltFileReadsAsTheHudUsesIt) {
  std::string saved = device().programFolder();
  device().setProgramFolder(std::string(TOLVANE_DATA_DIR) + "/");
  Ref<Vswf> reader = make<Vswf>();
  Ref<Vpolyn> arrow = make<Vpolyn>();
  reader->load(arrow, String::literal("arrow"), 24, 24, 48, 2, 0);
  EXPECT_EQ(arrow->paletteCount, 2);
  EXPECT_NE(arrow->palette[1], 0);
  EXPECT_EQ(fillAtPixel(*arrow, 12, 4), 1) << "the head";
  EXPECT_EQ(fillAtPixel(*arrow, 12, 19), 1) << "the shaft";
  EXPECT_EQ(fillAtPixel(*arrow, 5, 19), 0) << "beside the shaft";
  EXPECT_EQ(fillAtPixel(*arrow, 12, 0), 0) << "above the tip";
  reader->load(arrow, String::literal("arrow"), 24, 24, 48, 2, 0x2000);
  EXPECT_EQ(fillAtPixel(*arrow, 19, 12), 1) << "a quarter turn points right";
  EXPECT_EQ(fillAtPixel(*arrow, 12, 4), 0);
  int areaAtZero = 0;
  for (int32_t step = 0; step < 32; ++step) {
    reader->load(arrow, String::literal("arrow"), 24, 24, 48, 2, step * 0x400);
    int area = 0;
    for (int32_t y = 0; y < 24; ++y) {
      EXPECT_EQ(fillAtPixel(*arrow, 0, y), 0) << "turn " << step << " row " << y;
      EXPECT_EQ(fillAtPixel(*arrow, 23, y), 0) << "turn " << step << " row " << y;
      for (int32_t x = 0; x < 24; ++x) area += fillAtPixel(*arrow, x, y);
    }
    for (int32_t x = 0; x < 24; ++x) {
      EXPECT_EQ(fillAtPixel(*arrow, x, 0), 0) << "turn " << step;
      EXPECT_EQ(fillAtPixel(*arrow, x, 23), 0) << "turn " << step;
    }
    if (step == 0) areaAtZero = area;
    EXPECT_NEAR(area, areaAtZero, areaAtZero / 8) << "turn " << step;
  }
  device().setProgramFolder(saved);
}

}  // namespace

namespace {

// Every crossing the reader adds, in order, beside the polygon's own build.
class RecordingPolyn : public Vpolyn {
 public:
  struct Added {
    int32_t x, row, xNext, fill;
    bool tie;
  };
  void addEdge(int32_t x, int32_t row, int32_t xNext, int32_t otherFill, int32_t fill, bool tieByWidth) override {
    added.push_back({x, row, xNext, fill, tieByWidth});
    Vpolyn::addEdge(x, row, xNext, otherFill, fill, tieByWidth);
  }
  std::vector<Added> added;
};

// Inserting the crossings one by one into a plain list per row, by the rule
// of addEdge: the rows the store must hold.
std::vector<std::vector<int32_t>> insertedOneByOne(RecordingPolyn& poly) {
  std::vector<std::vector<int32_t>> rows(static_cast<size_t>(poly.getHeight()));
  for (const RecordingPolyn::Added& a : poly.added) {
    int32_t dx = std::clamp(a.xNext - a.x, kCrossingDxMin, kCrossingDxMax);
    int32_t x = std::clamp(a.x, 0, kCrossingXMax);
    int32_t fill = a.fill >= 0 && a.fill < poly.palette.length ? a.fill : 0;
    int32_t word = static_cast<int32_t>(static_cast<uint32_t>(x) | static_cast<uint32_t>(fill) << kCrossingFillShift |
                                        static_cast<uint32_t>(dx) << kCrossingDxShift);
    std::vector<int32_t>& list = rows[static_cast<size_t>(a.row)];
    size_t at = 0;
    while (at < list.size() && !(crossingX(list[at]) > x ||
                                 (crossingX(list[at]) == x && a.tie && dx < crossingDx(list[at]))))
      ++at;
    list.insert(list.begin() + static_cast<long>(at), word);
  }
  return rows;
}

}  // namespace

// A course-sized drawing of many scattered edges (the size at which the
// store, moving its gap for every crossing, took minutes): the build must
// hold exactly what one-by-one insertion gives, row by row.
TEST_F(SwfFiles, AManyEdgeCourseBuildsTheSameRowsAsOneByOneInsertion) {
  Bytes bytes = swf::manyEdgeDrawing(360, 84, 20261224);
  ASSERT_GE(bytes.size(), 82u * 1024) << "the drawing is as large as the slow case";
  writeFile("many", bytes);
  Ref<RecordingPolyn> poly = make<RecordingPolyn>();
  // The game's course: 512 x 512 pixels, its first store and palette.
  reader->load(poly, String::literal("many"), 512, 512, 12469, 48, 0);
  ASSERT_FALSE(poly->refusedCrossings);
  ASSERT_GT(poly->added.size(), 100000u);
  std::vector<std::vector<int32_t>> expected = insertedOneByOne(*poly);
  for (int32_t r = 0; r < 512; ++r) {
    std::vector<int32_t> got(poly->edges.data + poly->rowStart[r], poly->edges.data + poly->rowStart[r + 1]);
    ASSERT_EQ(got, expected[static_cast<size_t>(r)]) << "row " << r;
  }
  EXPECT_EQ(poly->rowStart[512], static_cast<int32_t>(poly->added.size()));
}

// What a drawing may hold is bounded: beyond it the file is refused whole,
// with a line naming it, and the polygon is left empty rather than holding
// part of the drawing.
TEST_F(SwfFiles, DrawingsBeyondTheLimitsAreRefusedWhole) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // A tag of nothing before the shape takes the file past the limit.
  swf::Movie padded = frameOf(64);
  padded.addTag(77, Bytes(kSwfMaxBytes, 0), true);
  padded.addShape(squareShape(10, 10, 20, 20, {0xFF, 0, 0}));
  // One spot of one row crossed more often than any drawing needs.
  swf::Movie stacked = frameOf(64);
  swf::Shape shape;
  shape.fills = {{0xFF, 0, 0}};
  for (int i = 0; i < kMaxCrossingsAtOneX + 1; ++i)
    shape.boundaries.push_back(swf::closedPolygon(squarePx(10, 10, 20, 20), 1, 0));
  stacked.addShape(shape);
  const Case cases[] = {{"too long", padded.bytes()}, {"crossings at one x", stacked.bytes()}};
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    Ref<Vpolyn> poly = loadBytes(c.bytes, 64);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Refused drawing"), std::string::npos) << c.what << ": " << out;
    EXPECT_EQ(poly->rowStart[64], 0) << c.what << ": the polygon is empty";
    EXPECT_EQ(fillAtPixel(*poly, 15, 15), 0) << c.what;
  }
}
