// vswf_fuzz.cpp -- fuzzes the vector-shape reader: the input read as the wind arrow and as a course, then queried and drawn (the course in the course view too).
#include <cstdint>

#include "course/vpolyn.h"
#include "course/vpolyterrain.h"
#include "course/vswf.h"
#include "course/vterrain.h"
#include "data_file.h"

namespace {

constexpr int32_t kSide = 48;
constexpr int32_t kArrowSide = 24;
constexpr int32_t kCourseSide = 512;
constexpr int32_t kEdgeCapacity = 2048;
// Turns of the arrow: none, an eighth, a quarter and almost a whole turn.
constexpr int32_t kAngles[] = {0, 0x1000, 0x2000, 0x7F00};
// The course view's frame, and where it looks from: world x, z (units) and heading.
constexpr int32_t kViewWidth = 40;
constexpr int32_t kViewHeight = 56;
struct Camera {
  int32_t x, z, heading;
};
constexpr Camera kCameras[] = {{256, 470, 0}, {20, 30, 0x3000}, {500, 500, 0x6000}};

void drawAt(Vpolyn& shape, IntArray& frame, int32_t scale) {
  shape.setScale(scale);
  shape.layout(0, 0, 0x8000);
  int32_t l = shape.left < 0 ? 0 : shape.left;
  int32_t t = shape.top < 0 ? 0 : shape.top;
  int32_t r = shape.right > kSide ? kSide : shape.right;
  int32_t b = shape.bottom > kSide ? kSide : shape.bottom;
  if (l < r && t < b) shape.draw(frame, kSide, kSide, l, t, r, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  writeDataFile("fuzz", data, size);
  Ref<Vswf> reader = make<Vswf>();
  IntArray frame(kSide * kSide);

  // As the arrow: a small shape with two palette entries, at several turns.
  Ref<Vpolyn> arrow = make<Vpolyn>();
  for (int32_t angle : kAngles) {
    reader->load(arrow, String::literal("fuzz"), kArrowSide, kArrowSide, kEdgeCapacity, 2, angle);
    for (int32_t y = -2; y < kArrowSide + 2; y += 3) {
      for (int32_t x = -2; x < kArrowSide + 2; x += 3) arrow->colourAt(x << 15, y << 15);
    }
    drawAt(*arrow, frame, 0x8000);
    drawAt(*arrow, frame, 0x10000);
    drawAt(*arrow, frame, 0x4000);
  }

  // As a course: the full map with its palette of 48, its height map and queries.
  Ref<VpolyTerrain> course = make<VpolyTerrain>();
  reader->load(course, String::literal("fuzz"), kCourseSide, kCourseSide, kEdgeCapacity, 48, 0);
  course->buildHeightMap();
  for (int32_t z = -0x10000; z < 0x1010000; z += 0x71111) {
    for (int32_t x = -0x10000; x < 0x1010000; x += 0x6DDDD) {
      course->heightAt(x, z);
      course->surfaceAt(x, z);
    }
  }
  // Seen by the course view (with no textures: plain ground), as the game
  // draws it after a camera move.
  Ref<Vterrain> view = make<Vterrain>(kViewWidth, kViewHeight, true);
  view->terrain = course;
  view->setHorizon(kViewHeight / 2);
  view->setSky(static_cast<int32_t>(0xFF005995u), static_cast<int32_t>(0xFF3399FFu));
  for (const Camera& camera : kCameras) {
    view->placeOnGround(camera.x << 15, 3 << 15, camera.z << 15);
    view->setHeading(camera.heading);
    view->drawTerrain(view->frameBuffer, kViewWidth, kViewHeight, 0, 0, kViewWidth, kViewHeight);
  }
  // Parent and child handles hold each other; nothing here is linked, so
  // dropping the handles frees everything.
  return 0;
}
