// vterrain_threads_test.cpp -- the course view drawn with the worker thread gives the frames one thread gives, from every tee.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "course/course_tees.h"
#include "course/hazard_edges.h"
#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "swf/course_fixture.h"

namespace {

using course_tees::kGroups;
using course_tees::kSizes;
using course_tees::readFile;
using course_tees::CourseGroup;
using course_tees::Size;

// What a drawing leaves behind: the frame, the column tops, and the
// terrain's fill lookup state (which later surface lookups start from).
struct Drawn {
  std::vector<int32_t> pixels;
  std::vector<int16_t> tops;
  std::vector<int32_t> cursors;
  int32_t cache[4];
};

Drawn drawOnce(Vterrain& view, VpolyTerrain& course, int32_t threads, int32_t l, int32_t t) {
  view.marchThreads = threads;
  IntArray frame(view.width * view.height);
  for (int32_t c = 0; c < view.width; ++c) view.columnTop[c] = 0;
  view.drawTerrain(frame, view.width, view.height, l, t, view.width, view.height);
  Drawn d;
  d.pixels.assign(frame.data, frame.data + frame.length);
  d.tops.assign(view.columnTop.data, view.columnTop.data + view.width);
  d.cursors.assign(course.rowCursor.data, course.rowCursor.data + course.rowCursor.length);
  d.cache[0] = course.cachedRow;
  d.cache[1] = course.cachedSpanStart;
  d.cache[2] = course.cachedSpanEnd;
  d.cache[3] = course.cachedFill;
  return d;
}

// Whole redraws (and one clipped to the lower right) from the eighteen
// tees at the game's three sizes, in two headings, once with the worker
// taking the right half of the columns and once all on this thread, each
// from the same starting state of the terrain's row cursors.
TEST(CourseViewThreads, TheWorkerDrawsTheFramesOneThreadDraws) {
  if (Vterrain::defaultMarchThreads() < 2) GTEST_SKIP() << "one core, or a build without the worker";
  Ref<Vilib> textures = course_fixture::groundTextures();
  for (const CourseGroup& group : kGroups) {
    std::vector<uint8_t> bytes = readFile(std::string(TOLVANE_DATA_DIR) + "/" + group.file);
    ASSERT_FALSE(bytes.empty()) << group.file << " was not built into " << TOLVANE_DATA_DIR;
    Ref<VpolyTerrain> course = course_fixture::loadCourse(bytes, textures);
    // The edges drawn with ground textures of other kinds: the library has no others.
    Ref<HazardEdges> edges = make<HazardEdges>();
    edges->textures[HazardEdges::kShore] = kSurfaceTee;
    edges->textures[HazardEdges::kLip] = kSurfaceDeepRough;
    edges->textures[HazardEdges::kFace] = kSurfaceFairway;
    edges->markKinds(*course);
    for (int32_t hole = 0; hole < 3; ++hole) {
      for (const Size& size : kSizes) {
        Ref<Vterrain> view = course_tees::teeView(course, textures, group, hole, size);
        // Looking north, off every axis, and off every axis clipped to the
        // lower right; the last two with the hazards' edges, which the
        // worker's columns look up as well.
        const int32_t drawings[][3] = {{0, 0, 0}, {0x5A3, 0, 0}, {0x5A3, 8, 0}, {0, 0, 1}, {0x5A3, 8, 1}};
        for (const auto& drawing : drawings) {
          const int32_t heading = drawing[0];
          const int32_t clip = drawing[1];
          view->setHeading(heading);
          view->hazardEdges = drawing[2] ? edges : nullptr;
          SCOPED_TRACE(std::string(group.file) + " hole " + std::to_string(hole + 1) + " at " +
                       std::to_string(size.w) + " x " + std::to_string(size.h) + ", heading " +
                       std::to_string(heading) + (clip ? ", clipped" : "") + (drawing[2] ? ", edges" : ""));
          std::vector<int32_t> start(course->rowCursor.data, course->rowCursor.data + course->rowCursor.length);
          Drawn two = drawOnce(*view, *course, 2, clip, clip);
          std::copy(start.begin(), start.end(), course->rowCursor.data);
          Drawn one = drawOnce(*view, *course, 1, clip, clip);
          int32_t mismatches = 0;
          for (size_t k = 0; k < one.pixels.size(); ++k) mismatches += one.pixels[k] != two.pixels[k];
          EXPECT_EQ(mismatches, 0);
          EXPECT_EQ(one.tops, two.tops);
          EXPECT_EQ(one.cursors, two.cursors);
          EXPECT_EQ(std::vector<int32_t>(one.cache, one.cache + 4), std::vector<int32_t>(two.cache, two.cache + 4));
        }
      }
    }
  }
}

}  // namespace
