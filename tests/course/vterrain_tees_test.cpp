// vterrain_tees_test.cpp -- the course view from every tee of the built course, at each game size, in eight directions, against the plain march.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "course/course_tees.h"
#include "course/terrain_reference.h"
#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "game/course_groups.h"
#include "swf/course_fixture.h"

namespace {

using course_tees::kGroups;
using course_tees::kSizes;
using course_tees::readFile;
using course_tees::CourseGroup;
using course_tees::Size;

// Full redraws, as after every camera move, from each tee in the eight
// compass directions and one heading between them: every pixel, depth
// byte and column top must be what the plain march gives.
TEST(CourseViewFromTheTees, FullRedrawsMatchTheMarchAsDefined) {
  Ref<Vilib> textures = course_fixture::groundTextures();
  for (const CourseGroup& group : kGroups) {
    std::vector<uint8_t> bytes = readFile(std::string(TOLVANE_DATA_DIR) + "/" + group.file);
    ASSERT_FALSE(bytes.empty()) << group.file << " was not built into " << TOLVANE_DATA_DIR;
    Ref<VpolyTerrain> course = course_fixture::loadCourse(bytes, textures);
    for (int32_t hole = 0; hole < 3; ++hole) {
      for (const Size& size : kSizes) {
        Ref<Vterrain> view = course_tees::teeView(course, textures, group, hole, size);
        IntArray expected(size.w * size.h);
        IntArray actual(size.w * size.h);
        for (int32_t direction = 0; direction < 9; ++direction) {
          // 0x8000 is a full turn; the last heading lies off every axis.
          view->setHeading(direction < 8 ? direction * 0x1000 : 0x5A3);
          std::vector<int16_t> expectedTops(static_cast<size_t>(size.w), 0);
          for (int32_t c = 0; c < size.w; ++c) view->columnTop[c] = 0;
          terrain_reference::referenceTerrain(*view, expected, size.w, 0, 0, size.w, size.h, expectedTops);
          view->drawTerrain(actual, size.w, size.h, 0, 0, size.w, size.h);
          int32_t mismatches = 0;
          int32_t first = -1;
          for (int32_t k = 0; k < actual.length; ++k) {
            if (actual[k] == expected[k]) continue;
            if (first < 0) first = k;
            ++mismatches;
          }
          int32_t topMismatches = 0;
          for (int32_t c = 0; c < size.w; ++c) topMismatches += view->columnTop[c] != expectedTops[static_cast<size_t>(c)];
          SCOPED_TRACE(std::string(group.file) + " hole " + std::to_string(hole + 1) + " at " +
                       std::to_string(size.w) + " x " + std::to_string(size.h) + ", heading " +
                       std::to_string(view->heading));
          EXPECT_EQ(mismatches, 0) << "first at (" << first % size.w << ", " << first / size.w << "): " << std::hex
                                   << (first >= 0 ? actual[first] : 0) << " for "
                                   << (first >= 0 ? expected[first] : 0);
          EXPECT_EQ(topMismatches, 0);
        }
      }
    }
  }
}

}  // namespace
