// course_builder_test.cpp -- the course builder's pieces: colours the game reads back, painted maps that trace back, and its refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "course/build_course.h"
#include "course/course_source.h"
#include "course/course_surface.h"
#include "course/curve_fit.h"
#include "course/fill_map.h"
#include "course/height_field.h"
#include "course/painting.h"
#include "course/region_trace.h"
#include "course/surface_code.h"
#include "game/course_groups.h"
#include "game/course_tables.h"
#include "game/golf.h"
#include "support/scratch_folder.h"
#include "swf/course_fixture.h"

namespace {

using namespace course_builder;

TEST(SurfaceCodeTest, EveryKindAndHeightReadsBackAsItself) {
  for (int kind = 1; kind <= 7; ++kind) {
    for (int h = kLowestHeightByte; h <= kHighestHeightByte; ++h) {
      CourseSurface s = courseSurfaceOf(colourValue(colourOf(kind, h)));
      ASSERT_EQ(s.kind, kind) << "height " << h;
      ASSERT_EQ(s.heightByte, h) << "kind " << kind;
    }
  }
}

TEST(SurfaceCodeTest, NamesInTheSourceAreTheGameKinds) {
  EXPECT_EQ(kindByName("water"), 3);
  EXPECT_EQ(kindByName("green"), 4);
  EXPECT_EQ(kindByName("bunker"), kindByName("sand"));
  EXPECT_EQ(kindByName("trees"), kindByName("deeprough"));
  EXPECT_EQ(kindByName("lava"), 0);
}

TEST(HeightFieldTest, QuantisesToWholeStepsWithinTheBytes) {
  EXPECT_EQ(quantise(16.0, 8), 128);
  EXPECT_EQ(quantise(16.4, 8), 128);
  EXPECT_EQ(quantise(16.6, 8), 136);
  EXPECT_EQ(quantise(-3.0, 8), 8);    // never a zero byte
  EXPECT_EQ(quantise(40.0, 8), 248);  // the highest whole step below 256
}

TEST(RegionTraceTest, RunsCarryTheFillsOnTheirSidesAndMeetAtJunctions) {
  // Two fills side by side on a 4 x 4 grid, each row 1 1 2 2.
  std::vector<int> fills{1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2};
  std::vector<BorderRun> runs = traceBorders(fills, 4);
  int between = 0, around = 0;
  for (const BorderRun& run : runs) {
    EXPECT_LT(run.left, run.right);
    if (run.left == 1 && run.right == 2) {
      ++between;
      // Fill 1 on the left, with z down the map, means walking up the
      // column x = 2.
      EXPECT_EQ(run.corners.front().x, 2);
      EXPECT_EQ(run.corners.back().x, 2);
      EXPECT_GT(run.corners.front().z, run.corners.back().z);
    } else {
      EXPECT_EQ(run.left, 0);
      ++around;
    }
  }
  EXPECT_EQ(between, 1);
  EXPECT_EQ(around, 2);  // each fill's outer edge, from junction to junction
}

TEST(CurveFitTest, SimplifiedStaircaseStaysWithinTheTolerance) {
  std::vector<Corner> stairs;
  for (int i = 0; i < 20; ++i) {
    stairs.push_back({i, i});
    stairs.push_back({i + 1, i});
  }
  std::vector<Corner> kept = simplify(stairs, false, 0.75);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept.front().x, 0);
  EXPECT_EQ(kept.back().x, 20);
}

TEST(CurveFitTest, ExactBoundaryFollowsEveryPixelEdgeWithoutCurves) {
  BorderRun run;
  run.left = 1;
  run.right = 2;
  for (int i = 0; i < 5; ++i) {
    run.corners.push_back({i, i});
    run.corners.push_back({i + 1, i});
  }
  swf::Boundary exact = fitBoundary(run, 0.75, true);
  ASSERT_EQ(exact.segments.size(), run.corners.size() - 1);
  for (size_t i = 0; i < exact.segments.size(); ++i) {
    EXPECT_FALSE(exact.segments[i].curved) << i;
    EXPECT_EQ(exact.segments[i].x, run.corners[i + 1].x * kUnitsPerPixel) << i;
    EXPECT_EQ(exact.segments[i].y, run.corners[i + 1].z * kUnitsPerPixel) << i;
  }
  // Simplified, the staircase is one straight edge.
  swf::Boundary simplified = fitBoundary(run, 0.75);
  ASSERT_EQ(simplified.segments.size(), 1u);
  EXPECT_EQ(simplified.segments[0].x, 5 * kUnitsPerPixel);
}

TEST(CurveFitTest, GentleBendsBecomeCurvesThatStayNearTheCorner) {
  // A wide arc of corners: every bend gentle and short enough to round.
  BorderRun run;
  for (int i = 0; i <= 8; ++i) run.corners.push_back({i * 4, (i - 4) * (i - 4) / 2});
  swf::Boundary b = fitBoundary(run, 0.75);
  int curves = 0;
  for (const swf::Segment& s : b.segments) curves += s.curved;
  EXPECT_GT(curves, 0);
  // A right angle between long pieces stays a corner.
  BorderRun corner;
  corner.corners = {{0, 0}, {20, 0}, {20, 20}};
  for (const swf::Segment& s : fitBoundary(corner, 0.75).segments) EXPECT_FALSE(s.curved);
}

// A small course: a fairway band, a green, a pond and a bunker on rough,
// over a slope and a hill.
const char* kSmallCourse = R"(heightstep 8
greenstep 1
base rough 12
slope 0 500 0 0 6
hill 300 150 40 2
fairway band 40 250 460 260 300 300 160
water ellipse 120 250 30 20
sand ellipse 340 200 10 8
green ellipse 300 150 18 16
contour slope 300 170 300 130 1
tee rect 250 470 14 16
hole 1 250 470 300 150
)";

// Every pixel well inside its region (its 5 x 5 block all one fill) reads
// back, through the game's shape reader, as that fill's kind and height.
void expectReadsBackAsPainted(const std::string& text) {
  CourseSource source = parseCourseSource(text, "test");
  BuiltCourse built = buildCourse(source);
  Ref<VpolyTerrain> terrain = course_fixture::loadCourse(built.bytes, course_fixture::groundTextures());
  ASSERT_EQ(terrain->paletteCount, static_cast<int32_t>(built.fills.colours.size()) + 1);
  int checked = 0, wrong = 0;
  for (int z = 2; z < kMapSide - 2; ++z) {
    for (int x = 2; x < kMapSide - 2; ++x) {
      int fill = built.fills.fill[static_cast<size_t>(z * kMapSide + x)];
      bool inside = true;
      for (int dz = -2; dz <= 2 && inside; ++dz) {
        for (int dx = -2; dx <= 2 && inside; ++dx) inside = built.fills.fill[static_cast<size_t>((z + dz) * kMapSide + x + dx)] == fill;
      }
      if (!inside) continue;
      ++checked;
      Fixed wx = (x << 15) + 0x4000, wz = (z << 15) + 0x4000;
      int32_t read = terrain->fillIndexAt(wx, wz);
      bool same = terrain->textureIndex[read] == built.fills.kind[static_cast<size_t>(fill)] &&
                  terrain->palette[read] == built.fills.height[static_cast<size_t>(fill)];
      if (!same && ++wrong <= 5) {
        ADD_FAILURE() << "at (" << x << ", " << z << ") painted kind " << built.fills.kind[static_cast<size_t>(fill)]
                      << " height " << built.fills.height[static_cast<size_t>(fill)] << ", read kind "
                      << terrain->textureIndex[read] << " height " << terrain->palette[read];
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(checked, kMapSide * kMapSide / 2);
}

TEST(BuildCourseTest, TracedRegionsReadBackAsPainted) { expectReadsBackAsPainted(kSmallCourse); }

// The game's own course sources, with their many junctions and curves.
class CourseSourceTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CourseSourceTest, ReadsBackAsPainted) {
  std::ifstream in(std::string(TOLVANE_SOURCE_DIR) + "/assets/courses/" + GetParam() + ".course");
  ASSERT_TRUE(in) << GetParam();
  std::stringstream text;
  text << in.rdbuf();
  expectReadsBackAsPainted(text.str());
}

// The tees and pins a source marks (which the builder checks for their
// surfaces) are the game's own: the same holes of the group, at the same
// places as the game's hole table.
TEST_P(CourseSourceTest, MarksTheGamesHolesAtTheGamesPlaces) {
  std::ifstream in(std::string(TOLVANE_SOURCE_DIR) + "/assets/courses/" + GetParam() + ".course");
  ASSERT_TRUE(in) << GetParam();
  std::stringstream text;
  text << in.rdbuf();
  CourseSource source = parseCourseSource(text.str(), GetParam());
  std::vector<int> expected, marked;
  for (int32_t h = 0; h < Golf::kHoleCount; ++h) {
    if (std::string(holeGroupName(h)->c_str()) == GetParam()) expected.push_back(h + 1);
  }
  for (const HoleMark& mark : source.holes) {
    marked.push_back(mark.number);
    if (mark.number < 1 || mark.number > Golf::kHoleCount) continue;
    const HoleLayout& game = holeLayout(mark.number - 1);
    EXPECT_EQ(mark.tee.x, game.teeX) << "hole " << mark.number;
    EXPECT_EQ(mark.tee.z, game.teeZ) << "hole " << mark.number;
    EXPECT_EQ(mark.pin.x, game.pinX) << "hole " << mark.number;
    EXPECT_EQ(mark.pin.z, game.pinZ) << "hole " << mark.number;
  }
  EXPECT_EQ(marked, expected);
}

INSTANTIATE_TEST_SUITE_P(Groups, CourseSourceTest,
                         ::testing::ValuesIn(kCourseGroups),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) c = (c == '-' ? '_' : c);
                           return name;
                         });

TEST(BuildCourseTest, LevelsWaterWithItsLowestShoreAndKeepsKindsApart) {
  CourseSource source = parseCourseSource(kSmallCourse, "test");
  Painting painting = paint(source);
  std::vector<int> heights = heightBytes(source, painting);
  auto at = [&](int x, int z) { return heights[static_cast<size_t>(z * kMapSide + x)]; };
  EXPECT_EQ(painting.kindAt(120, 250), kSurfaceWater);
  EXPECT_EQ(painting.kindAt(300, 150), kSurfacePuttingGreen);
  EXPECT_EQ(painting.kindAt(255, 380), kSurfaceFairway);
  EXPECT_EQ(at(100, 250), at(140, 250)) << "the pond lies level";
  EXPECT_LE(at(120, 250), at(120, 225)) << "not above the shore up the slope";
  EXPECT_EQ(at(120, 250), at(120, 272)) << "level with the shore down the slope, not sunk below it out of sight";
  EXPECT_GT(at(255, 200), at(255, 440)) << "the slope rises up the map";
}

struct Refusal {
  const char* name;
  std::string text;
  const char* line;  // the line the message must name
  const char* says;
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, NamesTheLine) {
  const Refusal& r = GetParam();
  try {
    buildCourse(parseCourseSource(r.text, "src"));
    FAIL() << "built without complaint";
  } catch (const SourceError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find(std::string("src:") + r.line + ":"), std::string::npos) << message;
    EXPECT_NE(message.find(r.says), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Course, RefusalTest,
    ::testing::Values(
        Refusal{"TooManyFills", "heightstep 1\nbase rough 2\nslope 0 0 511 0 28\nfairway rect 256 256 500 100\n", "2",
                "more than the game's 47"},
        Refusal{"ThinBand", "base rough 16\nfairway band 30 100 100 400 100\nwater band 1.5 100 300 400 320\n", "3",
                "too thin"},
        Refusal{"PinOffTheGreen", "base rough 16\ngreen ellipse 100 100 15 15\ntee rect 300 300 10 10\nhole 1 300 300 130 100\n",
                "4", "not on a green"},
        Refusal{"TeeOffItsBox", "base rough 16\ngreen ellipse 100 100 15 15\nhole 1 300 300 100 100\n", "3",
                "not on a tee box"},
        // Hazards narrower than two yards that the 3 x 3 rule lets through,
        // being joined to wider water or sand: a strip run off a pond, a
        // sliver of sand left where the fairway was painted over it.
        Refusal{"StripOffAPond", "base rough 16\nwater ellipse 100 100 20 20\nwater band 1.2 120 100 160 104\n", "3",
                "water at (1"},
        Refusal{"SliverOfSand", "base rough 16\nsand rect 100 100 20 20\nfairway rect 101 100 20 10\n", "2",
                "sand at (90, 95) narrower than 2 yards for 10 pixels"},
        // Pins on the crown: a flat green, and the top of a contoured one.
        Refusal{"PinOnAFlatGreen", "base rough 16\ngreen ellipse 100 100 15 15\ntee rect 300 300 10 10\nhole 1 300 300 100 100\n",
                "4", "highest point of its green"},
        Refusal{"PinOnTheCrown",
                "greenstep 1\nbase rough 16\ngreen ellipse 100 100 15 15\ncontour hill 100 100 8 1\n"
                "tee rect 300 300 10 10\nhole 7 300 300 100 100\n",
                "6", "hole 7: the pin stands on the highest point"},
        Refusal{"UnknownContour", "base rough 16\ncontour bump 1 2 3\n", "2", "a contour is a hill, ridge or slope"},
        Refusal{"UnknownStatement", "base rough 16\n\nmountain 1 2 3\n", "3", "unknown statement"},
        Refusal{"BadNumber", "base rough 16\ngreen ellipse 100 x 15 15\n", "2", "not a number"},
        // Hostile numbers, each once a crash, a silent drop, an overflow or
        // an exhausted memory: refused, naming the line.
        Refusal{"NanPin", "base rough 16\nhole 1 100 100 nan nan\n", "2", "'nan' is not a finite number (x)"},
        Refusal{"PinFarOff", "base rough 16\nhole 1 100 100 1e10 5\n", "2", "x 1e10 is outside -256 to 768"},
        Refusal{"PinOffTheMap", "base rough 16\nhole 1 100 100 600 100\n", "2", "the pin (600, 100) is off the map"},
        Refusal{"TeeBelowTheMap", "base rough 16\nhole 1 100 -1 100 100\n", "2", "the tee (100, -1) is off the map"},
        Refusal{"HoleNumber", "base rough 16\nhole 19 100 100 100 100\n", "2", "hole number 19 is outside 1 to 18"},
        Refusal{"BandFarOff", "base rough 16\nfairway band 5 100 100 6e8 100\n", "2", "x 6e8 is outside"},
        Refusal{"InfiniteSize", "base rough 16\nsand ellipse 100 100 inf 5\n", "2", "'inf' is not a finite number"},
        Refusal{"HugeWidth", "base rough 16\nsand band 1e200 1 1 5 5\n", "2", "width 1e200 is not above 0"},
        Refusal{"NoWidth", "base rough 16\nsand band 0 1 1 5 5\n", "2", "width 0 is not above 0"},
        Refusal{"BeyondDouble", "base rough 16\nsand rect 100 100 5 1e400\n", "2", "not a number"},
        Refusal{"NanTurn", "base rough 16\nsand rect 100 100 5 5 nan\n", "2", "not a finite number (turn)"},
        Refusal{"HugeSlope", "base rough 16\nslope 1 1 100 100 1e200\n", "2", "rise 1e200 is outside -31.9 to 31.9"},
        Refusal{"HugeHill", "base rough 16\nhill 100 100 20 1e300\n", "2", "rise 1e300 is outside"},
        Refusal{"HugeRadius", "base rough 16\nridge 1 1 9 9 2e9 1\n", "2", "radius 2e9 is not above 0"},
        Refusal{"BaseTooHigh", "base rough 40\n", "1", "height 40 is outside 0 to 31.9"},
        Refusal{"TooManyPoints", "base rough 16\nwater polygon" + [] {
          std::string points;
          for (int i = 0; i < 1025; ++i) points.append(" ").append(std::to_string(i % 500)).append(" ").append(std::to_string(i % 7));
          return points;
        }() + "\n", "2", "more than 1024 points"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The source file itself: a FIFO blocked the builder for ever, /dev/zero
// ended it in bad_alloc and a folder read as an empty source.
TEST(CourseSourceFile, OnlyARegularFileWithinTheSizeCapIsRead) {
  std::string fifo = scratchPath("source.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string folder = scratchFolder("source-folder");
  std::string large = scratchPath("large.course");
  std::ofstream(large) << std::string(kMaxSourceBytes + 1, '#');
  std::string good = scratchPath("good.course");
  std::ofstream(good) << "base rough 16\n";
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {{fifo, "is not a regular file"},
                        {folder, "is not a regular file"},
                        {"/dev/zero", "is not a regular file"},
                        {large, "longer than a course source may be (262144 bytes)"},
                        {scratchPath("missing.course"), "cannot be read"}};
  for (const Case& c : cases) {
    try {
      readCourseSourceFile(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const SourceError& e) {
      std::string message = e.what();
      EXPECT_EQ(message.rfind(c.path, 0), 0u) << "names the path: " << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
  EXPECT_EQ(readCourseSourceFile(good), "base rough 16\n");
}

// Near misses of the refusals above, which must build: a strip two pixels
// across, the nubs at the tips of small ellipses, a pin a few yards down
// the side of a contoured green, or on a tilted one below its top edge.
TEST(BuildCourseTest, BuildsWhatIsJustWideEnoughAndPinsBelowTheTop) {
  const char* sources[] = {
      "base rough 16\nwater ellipse 100 100 20 20\nwater rect 140 100 40 2\n",
      "base rough 16\nsand rect 100 100 20 20\nfairway rect 102 100 20 10\n",
      "base rough 16\nsand ellipse 100 100 2.5 4 30\nwater ellipse 200 200 3 2\nsand ellipse 300 300 6 2 -60\n",
      "greenstep 1\nbase rough 16\ngreen ellipse 100 100 15 15\ncontour hill 100 100 30 1\n"
      "tee rect 300 300 10 10\nhole 1 300 300 111 100\n",
      "greenstep 2\nbase rough 16\ngreen ellipse 100 100 15 15\ncontour slope 100 115 100 85 1\n"
      "tee rect 300 300 10 10\nhole 1 300 300 100 100\n",
  };
  for (const char* text : sources) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(buildCourse(parseCourseSource(text, "src")));
  }
}

// A contour shapes the green alone, at its full rise; the ground beside it
// keeps the field's height.
TEST(BuildCourseTest, ContoursShapeTheGreenOnly) {
  CourseSource source = parseCourseSource(
      "greenstep 1\nheightstep 8\nbase rough 16\ngreen ellipse 100 100 15 15\ncontour slope 100 115 100 85 2\n",
      "src");
  Painting painting = paint(source);
  std::vector<int> heights = heightBytes(source, painting);
  auto at = [&](int x, int z) { return heights[static_cast<size_t>(z * kMapSide + x)]; };
  EXPECT_EQ(at(100, 112) + 16, at(100, 87)) << "two units from the low side of the green to the high side";
  EXPECT_EQ(at(100, 100), 16 * 8 + 8) << "half of it in the middle, in steps of one byte";
  EXPECT_EQ(at(100, 80), 16 * 8) << "beyond the green the contour does nothing";
  EXPECT_EQ(at(100, 120), 16 * 8);
}

// A contour shapes only the green it is drawn on: a slope, level beyond
// its ends across the whole map, would otherwise raise or sink every green
// past its high or low end, and tilt any green beside its span.
TEST(BuildCourseTest, AContourLeavesTheOtherGreensAlone) {
  CourseSource source = parseCourseSource(
      "greenstep 1\nheightstep 8\nbase rough 16\ngreen ellipse 100 100 15 15\ngreen ellipse 100 40 15 15\n"
      "green ellipse 300 100 15 15\ncontour slope 100 115 100 85 2\n",
      "src");
  Painting painting = paint(source);
  std::vector<int> heights = heightBytes(source, painting);
  auto at = [&](int x, int z) { return heights[static_cast<size_t>(z * kMapSide + x)]; };
  EXPECT_EQ(at(100, 112) + 16, at(100, 87)) << "its own green tilts by two units";
  for (int z : {28, 40, 52}) EXPECT_EQ(at(100, z), 16 * 8) << "the green past the slope's high end, at " << z;
  for (int z : {88, 100, 112}) EXPECT_EQ(at(300, z), 16 * 8) << "the green beside the slope's span, at " << z;
}

// A collar of fairway 3 pixels wide rings a green in the rough and the
// woods; a bunker against the green stays sand, rough farther off stays
// rough, and the sliver of rough left between the collar and a bunker 2
// pixels beyond it goes with the collar.
TEST(BuildCourseTest, GreensGetACollarOfFairway) {
  CourseSource source = parseCourseSource(
      "base rough 16\ntrees rect 70 100 40 60\ngreen ellipse 100 100 12 12\nsand ellipse 100 84 6 3\n"
      "sand rect 119 100 4 20\n",
      "src");
  Painting painting = paint(source);
  struct Case {
    int x, z, kind;
    const char* what;
  } cases[] = {
      {100, 100, kSurfacePuttingGreen, "the green"},           {100, 113, kSurfaceFairway, "rough 2 pixels off the green"},
      {85, 100, kSurfaceFairway, "woods 3 pixels off it"}, {100, 84, kSurfaceSand, "the bunker against it"},
      {100, 118, kSurfaceRough, "rough 6 pixels off it"}, {80, 100, kSurfaceDeepRough, "the woods 8 pixels off it"},
  };
  for (const Case& c : cases) EXPECT_EQ(painting.kindAt(c.x, c.z), c.kind) << c.what;
  // The collar reaches x = 114; 115 and 116 are the sliver, the bunker starts at 117.
  ASSERT_EQ(painting.kindAt(117, 100), kSurfaceSand);
  for (int x = 112; x < 117; ++x) {
    EXPECT_EQ(painting.kindAt(x, 100), kSurfaceFairway) << "between the green and the bunker at x " << x;
  }
}

}  // namespace
