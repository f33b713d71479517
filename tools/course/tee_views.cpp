// tee_views.cpp -- draws the perspective view from behind each tee of a course file, as the game frames a hole's first shot, into PNGs.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "course/vterrain.h"
#include "engine/viewport.h"
#include "game/course_tables.h"
#include "game/golf.h"
#include "ilib/png_image.h"
#include "swf/course_fixture.h"

namespace {

constexpr int32_t kW = 240, kH = 320;
// The game's camera on a 240 x 320 screen: 11 1/3 map pixels behind the
// ball, its eye height over the ball's ground, the horizon 160 rows up.
constexpr Fixed kBehindBall = 371348;
constexpr Fixed kEyeHeight = 101028;

std::vector<uint8_t> readFile(const char* path) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

// A red pennant on a white pole, so that the pin shows where it stands.
std::vector<int32_t> pinPicture(int32_t w, int32_t h) {
  const int32_t opaque = static_cast<int32_t>(0xE0000000u);
  std::vector<int32_t> p(static_cast<size_t>(w * h));
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      int32_t c = 0;
      if (x == 0) c = opaque | 0xEEEEEE;
      if (x > 0 && y < h / 3 && x < w - (y * 3 * w) / h / 2) c = opaque | 0xE02020;
      p[static_cast<size_t>(y * w + x)] = c;
    }
  }
  return p;
}

}  // namespace

// Arguments: the course file, the output prefix and the name of the hole
// group the file holds; the tees, pins and first aims are the game's own.
// Writes PREFIX-N.png for the group's hole N = 1, 2, 3.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tee_views COURSE PREFIX GROUP\n");
    return 2;
  }
  std::vector<HoleLayout> holes;
  for (int32_t h = 0; h < Golf::kHoleCount; ++h) {
    if (std::string(holeGroupName(h)->c_str()) == argv[3]) holes.push_back(holeLayout(h));
  }
  if (holes.empty()) {
    std::fprintf(stderr, "tee_views: the game has no hole group %s\n", argv[3]);
    return 2;
  }
  std::vector<uint8_t> bytes = readFile(argv[1]);
  if (bytes.empty()) {
    std::fprintf(stderr, "tee_views: cannot read %s\n", argv[1]);
    return 1;
  }
  Ref<Vilib> textures = course_fixture::groundTextures();
  Ref<VpolyTerrain> course = course_fixture::loadCourse(bytes, textures);
  Ref<Vilib> sprites = course_fixture::emptyLibrary(1);
  course_fixture::setPicture(*sprites, 0, 12, 48, pinPicture(12, 48));
  for (size_t hole = 0; hole < holes.size(); ++hole) {
    const HoleLayout& h = holes[hole];
    Ref<Viewport> root = make<Viewport>();
    root->setSize(kW, kH);
    Ref<Vterrain> view = make<Vterrain>(kW, kH, true);
    view->terrain = course;
    view->groundTextures = textures;
    view->setHorizon(kH - 160);
    view->setSky(Golf::kSkyTopColour, Golf::kSkyBottomColour);
    root->addChild(view);
    Ref<Vsprite> flag = make<Vsprite>();
    flag->setImage(sprites, 0);
    flag->setAnchor(0, 48);
    flag->setScale(0xFFFC / 48);
    flag->setMinScale(4096);
    flag->snapToPixel = 1;
    Fixed px = h.pinX << kFixedShift, pz = h.pinZ << kFixedShift;
    flag->setWorldPosition(px, course->heightAt(px, pz), pz);
    view->addChild(flag);
    // Behind the tee, looking at the first aim point.
    double dx = h.aimX - h.teeX, dz = h.aimZ - h.teeZ, len = std::hypot(dx, dz);
    Fixed cx = (h.teeX << kFixedShift) - static_cast<Fixed>(dx / len * kBehindBall);
    Fixed cz = (h.teeZ << kFixedShift) - static_cast<Fixed>(dz / len * kBehindBall);
    view->placeOnGround(cx, kEyeHeight, cz);
    view->lookAt(h.aimX << kFixedShift, h.aimZ << kFixedShift);
    root->layout(0, 0, kFixedOne);
    view->draw(root->frameBuffer, kW, kH, 0, 0, kW, kH);
    RgbaImage image;
    image.width = kW;
    image.height = kH;
    image.argb.resize(static_cast<size_t>(kW * kH));
    for (int32_t i = 0; i < kW * kH; ++i) image.argb[static_cast<size_t>(i)] = 0xFF000000u | (root->frameBuffer[i] & 0xFFFFFF);
    // The tree links parent and child both ways: cut them, or it is never freed.
    view->removeAllChildren();
    root->removeAllChildren();
    std::string name = std::string(argv[2]) + "-" + std::to_string(hole + 1) + ".png", error;
    if (!writePng(name, image, error)) {
      std::fprintf(stderr, "tee_views: %s: %s\n", name.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
