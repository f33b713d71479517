// course_tables.cpp -- club and hole tables, club choice, the course view's camera and the loading of a hole group.
#include "game/course_tables.h"

#include <algorithm>

#include "course/course_surface.h"
#include "course/hazard_edges.h"
#include "course/vscenery.h"
#include "game/course_groups.h"
#include "game/golf.h"

namespace {

// Nominal distances are yards x 32766; the putter's 100 feet.
struct Club {
  const char* name;
  Fixed nominalDistance;
  int32_t launchAngle;
};
constexpr Club kClubs[Golf::kClubCount] = {
    {"1 1W-250", 8191500, 1092}, {"2 3W-230", 7536180, 1365}, {"3 3i-200", 6553200, 1456},
    {"4 4i-185", 6061710, 1820}, {"5 5i-170", 5570220, 2184}, {"6 6i-155", 5078730, 2548},
    {"7 7i-140", 4587240, 2912}, {"8 8i-125", 4095750, 3276}, {"9 9i-110", 3604260, 3640},
    {"# PW-60", 1965960, 5461},  {"* PT-100", 1092200, 0},
};

constexpr int8_t kPars[Golf::kHoleCount] = {4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5};
constexpr HoleLayout kHoles[Golf::kHoleCount] = {
    {89, 436, 75, 76, 75, 76},     {178, 95, 187, 252, 187, 252}, {291, 461, 472, 56, 300, 167},
    {89, 441, 94, 71, 94, 71},     {193, 150, 190, 332, 190, 332}, {282, 450, 459, 57, 303, 251},
    {175, 449, 88, 134, 161, 202}, {272, 268, 279, 380, 279, 380}, {426, 444, 307, 61, 411, 304},
    {88, 436, 92, 94, 92, 94},     {176, 196, 184, 386, 184, 386}, {447, 465, 236, 67, 427, 183},
    {75, 447, 150, 138, 90, 215},  {191, 252, 190, 428, 203, 432}, {289, 460, 462, 62, 288, 169},
    {90, 402, 84, 97, 84, 97},     {165, 152, 175, 385, 175, 388}, {442, 457, 199, 56, 452, 216},
};
static_assert(kCourseGroupCount * 3 == Golf::kHoleCount, "three holes to a course file");

// Below this the club is chosen by the ground under the ball: the putter on the green.
constexpr Fixed kWedgeDistance = 1965960;
constexpr int32_t kLongestIron = 8;  // the 9-iron, the last club chosen by distance

// The course map: 512 x 512 pixels, its edge store and palette.
constexpr int32_t kMapSide = 512;
constexpr int32_t kCourseEdges = 12469;
constexpr int32_t kCoursePalette = 48;

}  // namespace

Ref<String> clubName(int32_t club) { return String::literal(kClubs[club].name); }
Fixed clubNominalDistance(int32_t club) { return kClubs[club].nominalDistance; }
int32_t clubLaunchAngle(int32_t club) { return kClubs[club].launchAngle; }
int32_t holePar(int32_t hole) { return kPars[hole]; }
Ref<String> holeGroupName(int32_t hole) { return String::literal(kCourseGroups[hole / 3]); }
const HoleLayout& holeLayout(int32_t hole) { return kHoles[hole]; }

void Golf::selectClub(int32_t index) {
  clubIndex = index;
  // The readout is the name after its key and blank ("1W-250"): a literal
  // of its own, so that choosing a club allocates nothing.
  hudClub->setText(String::literal(kClubs[index].name + 2));
  int32_t stance = golferBaseFrame + (index == kPutter ? kPuttStanceFrame : 0);
  golfer->setImageIndex(stance);
  // Decoded now rather than by the first frame that shows the new stance.
  if (images) images->getDecodedImage(stance);
}

void Golf::pickClubForDistance(Fixed distance) {
  int32_t club;
  if (distance >= kWedgeDistance) {
    // The shortest club that still reaches, the driver beyond its range.
    club = kLongestIron;
    for (int32_t i = 0; i <= kLongestIron; ++i) {
      if (kClubs[i].nominalDistance < distance) {
        club = i > 0 ? i - 1 : 0;
        break;
      }
    }
  } else {
    club = course->surfaceAt(ballSprite->getWorldX(), ballSprite->getWorldZ()) == kSurfacePuttingGreen
               ? kPutter
               : kPitchingWedge;
  }
  selectClub(club);
}

void Golf::configureCourseView() {
  int32_t h = height;
  int32_t row;
  if (h <= 160) {
    eyeHeight = 81915;
    row = h - 128 > 0 ? h - 128 : 0;
  } else if (h < 300) {
    eyeHeight = 101028;
    row = h - 160;
  } else {
    eyeHeight = 141986;
    row = h - 220;
  }
  // The eye height is measured over the ground where the ball lies, ahead of the camera.
  courseView->moveForward(kCameraBehindBall);
  courseView->setEyeHeight(eyeHeight);
  courseView->moveForward(-kCameraBehindBall);
  courseView->setHorizon(row);
  courseView->setSky(Golf::kSkyTopColour, Golf::kSkyBottomColour);
}

void Golf::createCourseView() {
  if (courseView) {
    courseView->removeFromParent();
    courseView->releaseFrameBuffer();
  }
  courseView = make<Vterrain>(width, height, true);
  loadedHoleGroup = nullptr;
  configureCourseView();
  courseView->setDepth(kFarDepth);
}

// The course view's scenery for the group just read: its trees, clear of
// the lines of play of its holes, and the backdrop.
void Golf::plantScenery(Ref<String> groupName) {
  if (!courseView->scenery) courseView->scenery = make<Vscenery>();
  Vscenery& scenery = *courseView->scenery;
  scenery.pictures = images;
  scenery.firstTreeImage[0] = golf_images::kPine;
  scenery.firstTreeImage[1] = golf_images::kBroadleaf;
  scenery.backdropImage = golf_images::kBackdrop;
  scenery.cloudImage = golf_images::kClouds;
  // The flag of every par 3 and 4 is seen from its tee, over any wood.
  constexpr int32_t kFields = Vscenery::kHoleFields;
  int32_t lines[kFields * kHoleCount];
  int32_t n = 0;
  for (int32_t h = 0; h < kHoleCount; ++h) {
    if (!holeGroupName(h)->equals(groupName.get())) continue;
    const HoleLayout& hole = holeLayout(h);
    const int32_t line[kFields] = {hole.teeX, hole.teeZ, hole.aimX, hole.aimZ, hole.pinX, hole.pinZ, holePar(h) <= 4};
    std::copy_n(line, kFields, lines + kFields * n++);
  }
  scenery.plantWoods(*course, kSurfaceDeepRough, lines, n);  // the woods are the deep rough
}

void Golf::loadHoleGroup(Ref<String> groupName) {
  if (loadedHoleGroup && (loadedHoleGroup == groupName || loadedHoleGroup->equals(groupName.get()))) return;
  loadedHoleGroup = groupName;
  if (course) {
    course->removeFromParent();
  } else {
    course = make<VpolyTerrain>();
  }
  ballBody->setTerrain(course);
  gravity = kCourseGravity;
  courseView->terrain = course;
  courseView->groundTextures = images;
  course->setDepth(kFarDepth);
  courseLoader->load(course, groupName, kMapSide, kMapSide, kCourseEdges, kCoursePalette, 0);
  assignCourseSurfaces(*course, images);
  course->buildHeightMap();
  plantScenery(groupName);
  if (!courseView->hazardEdges) courseView->hazardEdges = make<HazardEdges>();
  HazardEdges& edges = *courseView->hazardEdges;
  edges.textures[HazardEdges::kShore] = golf_images::kShoreTexture;
  edges.textures[HazardEdges::kLip] = golf_images::kSandLipTexture;
  edges.textures[HazardEdges::kFace] = golf_images::kSandFaceTexture;
  edges.markKinds(*course);
  mapView = make<Vsprite>();
  mapView->setDepth(kFarDepth);
  course->setScale(kFixedOne);
  mapView->addChild(course);
  mapView->setScale((width > height ? width : height) << 6);
}
