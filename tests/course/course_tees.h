// course_tees.h -- the tees of the built course and the game's screen sizes, for the course view's tests from every tee.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "engine/vilib.h"
#include "game/course_groups.h"
#include "runtime/fixed.h"
#include "runtime/object.h"

namespace course_tees {

// The tees of the eighteen holes (map pixels), three to a course file, as
// the hole table gives them.
struct CourseGroup {
  const char* file;
  int32_t tees[3][2];
};
constexpr CourseGroup kGroups[] = {
    {kCourseGroups[0], {{89, 436}, {178, 95}, {291, 461}}},   {kCourseGroups[1], {{89, 441}, {193, 150}, {282, 450}}},
    {kCourseGroups[2], {{175, 449}, {272, 268}, {426, 444}}}, {kCourseGroups[3], {{88, 436}, {176, 196}, {447, 465}}},
    {kCourseGroups[4], {{75, 447}, {191, 252}, {289, 460}}}, {kCourseGroups[5], {{90, 402}, {165, 152}, {442, 457}}},
};

// The game's three screen sizes, each with the camera the game gives it:
// the eye over the ground and the horizon row.
struct Size {
  int32_t w, h;
  Fixed eye;
  int32_t horizon;
};
constexpr Size kSizes[] = {{240, 320, 101028, 160}, {480, 640, 141986, 420}, {320, 240, 101028, 80}};

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game's course view of that size over course, on the tee of hole
// (0-2 of the group), with the game's sky; the heading is the caller's.
inline Ref<Vterrain> teeView(const Ref<VpolyTerrain>& course, const Ref<Vilib>& textures, const CourseGroup& group,
                             int32_t hole, const Size& size) {
  Ref<Vterrain> view = make<Vterrain>(size.w, size.h, true);
  view->terrain = course;
  view->groundTextures = textures;
  view->setHorizon(size.horizon);
  view->setSky(static_cast<int32_t>(0xFF005995u), static_cast<int32_t>(0xFF3399FFu));
  view->placeOnGround(group.tees[hole][0] << 15, size.eye, group.tees[hole][1] << 15);
  return view;
}

}  // namespace course_tees
