// hazard_edges_test.cpp -- the course view's shore line round water and the lip and face of a bunker: only on their own hazard, nothing else changed, and read from afar.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "course/course_tees.h"
#include "course/hazard_edges.h"
#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "game/course_groups.h"
#include "swf/course_fixture.h"

namespace {

constexpr Fixed kUnit = 0x8000;
constexpr int32_t kFlatByte = 128;
constexpr int32_t kOpaque = static_cast<int32_t>(0xE0000000u);

// Every ground texture and every edge's look one plain colour whose
// non-zero channels say what it is, through any slope's shading (which
// scales all three alike and never brings one to or from 0): water blue
// only, sand red only, every other ground green only; shore all three, a
// lip red and blue, a face red and green. The views' sky is black.
constexpr int32_t kWaterColour = 0x0000C0, kSandColour = 0xC00000;
constexpr int32_t kShoreImage = 8, kLipImage = 9, kFaceImage = 10, kMissingImage = 11;
constexpr int32_t kShoreColour = 0x6060C0, kLipColour = 0x800040, kFaceColour = 0xC08000;
enum Class { kOther, kWater, kSand, kShore, kLip, kFace };
constexpr int32_t kBlackSky = static_cast<int32_t>(0xFF000000u);

Class classOf(int32_t pixel) {
  uint32_t c = static_cast<uint32_t>(pixel);
  bool r = (c & 0xFF0000u) != 0, g = (c & 0xFF00u) != 0, b = (c & 0xFFu) != 0;
  if (r && g && b) return kShore;
  if (r && b) return kLip;
  if (r && g) return kFace;
  if (b) return kWater;
  if (r) return kSand;
  return kOther;
}

Ref<Vilib> plainTextures() {
  Ref<Vilib> library = course_fixture::emptyLibrary(12);
  auto fill = [&](int32_t image, int32_t colour) {
    course_fixture::setPicture(*library, image, 32, 32, std::vector<int32_t>(32 * 32, kOpaque | colour));
  };
  for (int32_t kind = 1; kind <= 7; ++kind) fill(kind, 0x004000 + kind * 0x1000);
  fill(kSurfaceWater, kWaterColour);
  fill(kSurfaceSand, kSandColour);
  fill(kShoreImage, kShoreColour);
  fill(kLipImage, kLipColour);
  fill(kFaceImage, kFaceColour);
  return library;  // image 11 left empty: a library without that picture
}

// What may become of a pixel of the plain view with the edges drawn: the
// same pixel, or water become shore, or sand become lip or face, at the
// same depth.
bool allowed(int32_t plain, int32_t edged) {
  if (plain == edged) return true;
  if ((plain ^ edged) >> 24 != 0) return false;
  Class was = classOf(plain), now = classOf(edged);
  return (was == kWater && now == kShore) || (was == kSand && (now == kLip || now == kFace));
}

Ref<HazardEdges> edgesOf(VpolyTerrain& course, int32_t shore = kShoreImage, int32_t lip = kLipImage,
                         int32_t face = kFaceImage) {
  Ref<HazardEdges> edges = make<HazardEdges>();
  edges->textures[HazardEdges::kShore] = shore;
  edges->textures[HazardEdges::kLip] = lip;
  edges->textures[HazardEdges::kFace] = face;
  edges->markKinds(course);
  return edges;
}

// A flat rough course with a pond 80 wide and 20 deep whose near bank is
// at z = 300, and a bunker 30 wide and 12 deep whose near edge is at z = 150
// (the map's z runs down, so a camera looking toward -z sees both from their
// near side).
constexpr int32_t kPondLeft = 200, kPondRight = 280, kPondNear = 300, kPondFar = 280;
constexpr int32_t kBunkerLeft = 240, kBunkerRight = 270, kBunkerNear = 150, kBunkerFar = 138;

Ref<VpolyTerrain> hazardCourse(Ref<Vilib> library) {
  Ref<VpolyTerrain> course = make<VpolyTerrain>();
  course->init(512, 512, 4096, 8);
  auto box = [&](int32_t colour, int32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t fill = course->addColour(colour);
    Fixed l = left * kUnit, t = top * kUnit, r = right * kUnit, b = bottom * kUnit;
    // Clockwise on the map (z down), the box on the right of each edge.
    course->addLine(l, t, r, t, 0, fill);
    course->addLine(r, t, r, b, 0, fill);
    course->addLine(r, b, l, b, 0, fill);
    course->addLine(l, b, l, t, 0, fill);
    course->setTexture(fill, library, kind);
  };
  box(0x000080, kSurfaceWater, kPondLeft, kPondFar, kPondRight, kPondNear);
  box(0x808000, kSurfaceSand, kBunkerLeft, kBunkerFar, kBunkerRight, kBunkerNear);
  course->commitEdges();
  course->setTexture(0, library, kSurfaceRough);
  for (int32_t i = 0; i < course->heights.length; ++i) course->heights[i] = kFlatByte;
  course->outsideHeight = kFlatByte << 12;
  return course;
}

// The game's camera on a 240 x 320 screen: 3 1/12 units over the ground,
// the horizon 160 rows up, looking toward -z from (x, z).
constexpr int32_t kW = 240, kH = 320;
constexpr Fixed kEye = 101028;

Ref<Vterrain> viewFrom(Ref<VpolyTerrain> course, Ref<Vilib> library, Fixed x, Fixed z, int32_t heading = 0) {
  Ref<Vterrain> view = make<Vterrain>(kW, kH, true);
  view->terrain = course;
  view->groundTextures = library;
  view->setHeading(heading);
  view->placeOnGround(x, kEye, z);
  view->setHorizon(kH - 160);
  view->setSky(kBlackSky, kBlackSky);
  return view;
}

// The terrain image with the view's edges as they are, from a fresh start.
IntArray drawn(Vterrain& view) {
  IntArray pixels(kW * kH);
  for (int32_t c = 0; c < kW; ++c) view.columnTop[c] = 0;
  view.drawTerrain(pixels, kW, kH, 0, 0, kW, kH);
  return pixels;
}

// Against the plain march, from near and far and along and across the
// hazards: a pixel changes only where the plain view drew water (to shore)
// or sand (to lip or face), and never its depth; a library without the
// edges' pictures draws the plain view.
TEST(HazardEdges, OnlyTheHazardsOwnPixelsChange) {
  Ref<Vilib> library = plainTextures();
  Ref<VpolyTerrain> course = hazardCourse(library);
  Ref<HazardEdges> edges = edgesOf(*course);
  Ref<HazardEdges> missing = edgesOf(*course, kMissingImage, kMissingImage, 40);
  struct Camera {
    int32_t x, z, heading;
  } cameras[] = {{240, 330, 0},      {240, 480, 0},      {250, 170, 0},     {150, 290, 0x6000},
                 {330, 140, 0x2000}, {240, 220, 0x4000}, {260, 100, 0x3800}};
  int32_t changed[HazardEdges::kLooks] = {};
  for (const Camera& cam : cameras) {
    SCOPED_TRACE("camera at (" + std::to_string(cam.x) + ", " + std::to_string(cam.z) + ") heading " +
                 std::to_string(cam.heading));
    Ref<Vterrain> view = viewFrom(course, library, cam.x * kUnit, cam.z * kUnit, cam.heading);
    IntArray plain = drawn(*view);
    view->hazardEdges = missing;
    IntArray withoutPictures = drawn(*view);
    view->hazardEdges = edges;
    IntArray edged = drawn(*view);
    int32_t wrong = 0;
    int32_t first = -1;
    for (int32_t i = 0; i < plain.length; ++i) {
      if (withoutPictures[i] != plain[i] || !allowed(plain[i], edged[i])) {
        if (first < 0) first = i;
        ++wrong;
      }
      if (edged[i] != plain[i]) ++changed[classOf(edged[i]) - kShore + HazardEdges::kShore];
    }
    EXPECT_EQ(wrong, 0) << "first at (" << first % kW << ", " << first / kW << "): " << std::hex
                        << (first >= 0 ? edged[first] : 0) << " for " << (first >= 0 ? plain[first] : 0) << ", "
                        << (first >= 0 ? withoutPictures[first] : 0) << " without the pictures";
  }
  // Each look was drawn somewhere, or the test shows nothing.
  EXPECT_GT(changed[HazardEdges::kShore], 0);
  EXPECT_GT(changed[HazardEdges::kLip], 0);
  EXPECT_GT(changed[HazardEdges::kFace], 0);
}

// From 150 to 300 units the pond is a row or two of the view, the rows
// many yards of ground apart: every column that shows water shows shore,
// a light line rather than a broken one.
TEST(HazardEdges, AFarPondIsALightLineInEveryColumn) {
  Ref<Vilib> library = plainTextures();
  Ref<VpolyTerrain> course = hazardCourse(library);
  for (int32_t distance : {150, 200, 250, 300}) {
    SCOPED_TRACE(std::to_string(distance) + " units from the pond");
    Ref<Vterrain> view = viewFrom(course, library, 240 * kUnit, (kPondNear + distance) * kUnit);
    view->hazardEdges = edgesOf(*course);
    IntArray pixels = drawn(*view);
    int32_t waterColumns = 0, withoutShore = 0, rows = 0;
    for (int32_t c = 0; c < kW; ++c) {
      int32_t water = 0, shore = 0;
      for (int32_t y = 0; y < kH; ++y) {
        Class k = classOf(pixels[y * kW + c]);
        water += k == kWater || k == kShore;
        shore += k == kShore;
      }
      rows = water > rows ? water : rows;
      waterColumns += water > 0;
      withoutShore += water > 0 && shore == 0;
    }
    EXPECT_GT(waterColumns, 20) << "the pond should be in view";
    EXPECT_EQ(withoutShore, 0) << "of " << waterColumns << " columns with water, the deepest " << rows << " rows";
  }
}

// Seen from in front, a bunker's rows climb from the shade of its near lip
// to its lit face: in every column that shows sand its lowest sand pixel is
// lip and its highest face, and from afar, where it is a row or two, it
// shows its face.
TEST(HazardEdges, ABunkerShowsItsLipNearAndItsFaceFar) {
  Ref<Vilib> library = plainTextures();
  Ref<VpolyTerrain> course = hazardCourse(library);
  for (int32_t distance : {20, 40, 160}) {
    SCOPED_TRACE(std::to_string(distance) + " units from the bunker");
    Ref<Vterrain> view = viewFrom(course, library, 255 * kUnit, (kBunkerNear + distance) * kUnit);
    view->hazardEdges = edgesOf(*course);
    IntArray pixels = drawn(*view);
    int32_t sandColumns = 0, wrong = 0;
    for (int32_t c = 0; c < kW; ++c) {
      Class lowest = kOther, highest = kOther;
      int32_t sandRows = 0;
      for (int32_t y = kH - 1; y >= 0; --y) {
        Class k = classOf(pixels[y * kW + c]);
        if (k != kSand && k != kLip && k != kFace) continue;
        if (sandRows++ == 0) lowest = k;
        highest = k;
      }
      if (sandRows == 0) continue;
      ++sandColumns;
      bool nearView = distance <= 40;
      if (highest != kFace || (nearView && lowest != kLip)) ++wrong;
    }
    EXPECT_GT(sandColumns, 5) << "the bunker should be in view";
    EXPECT_EQ(wrong, 0) << "of " << sandColumns << " columns with sand";
  }
}

// The courses as built: the edges' map of kinds reads as the course does,
// and from each tee in four directions only water and sand change, never a
// depth, over every hazard of the course and every slope under it.
TEST(HazardEdges, TheCoursesFromTheirTeesChangeOnlyWaterAndSand) {
  Ref<Vilib> library = plainTextures();
  for (const course_tees::CourseGroup& group : course_tees::kGroups) {
    std::vector<uint8_t> bytes = course_tees::readFile(std::string(TOLVANE_DATA_DIR) + "/" + group.file);
    ASSERT_FALSE(bytes.empty()) << group.file << " was not built into " << TOLVANE_DATA_DIR;
    Ref<VpolyTerrain> course = course_fixture::loadCourse(bytes, library);
    Ref<HazardEdges> edges = edgesOf(*course);
    // The map of kinds, made a span at a time, is the course's surface at
    // every pixel centre.
    int32_t misread = 0;
    for (int32_t z = 0; z < HazardEdges::kMapSide; ++z) {
      for (int32_t x = 0; x < HazardEdges::kMapSide; ++x) {
        int32_t kind = course->surfaceAt(x * kUnit + kUnit / 2, z * kUnit + kUnit / 2);
        misread += (edges->kinds[z * HazardEdges::kMapSide + x] & HazardEdges::kKindMask) != kind;
      }
    }
    EXPECT_EQ(misread, 0) << group.file;
    int32_t shore = 0;
    for (int32_t hole = 0; hole < 3; ++hole) {
      Ref<Vterrain> view = course_tees::teeView(course, library, group, hole, course_tees::kSizes[0]);
      int32_t w = view->width, h = view->height;
      view->setSky(kBlackSky, kBlackSky);
      for (int32_t direction = 0; direction < 4; ++direction) {
        view->setHeading(direction * 0x2000);
        IntArray plain(w * h), edged(w * h);
        view->hazardEdges = nullptr;
        for (int32_t c = 0; c < w; ++c) view->columnTop[c] = 0;
        view->drawTerrain(plain, w, h, 0, 0, w, h);
        view->hazardEdges = edges;
        for (int32_t c = 0; c < w; ++c) view->columnTop[c] = 0;
        view->drawTerrain(edged, w, h, 0, 0, w, h);
        int32_t wrong = 0;
        for (int32_t i = 0; i < plain.length; ++i) {
          if (!allowed(plain[i], edged[i])) ++wrong;
          shore += classOf(edged[i]) == kShore;
        }
        EXPECT_EQ(wrong, 0) << group.file << " hole " << hole + 1 << " heading " << direction * 0x2000;
      }
    }
    EXPECT_GT(shore, 0) << group.file << ": every group has water in sight of a tee";
  }
}

}  // namespace
