// course_fixture.h -- a course read from SWF bytes in memory the way the hole loader reads one, and stand-in ground textures.
#pragma once

#include <cstdio>
#include <vector>

#include "course/course_surface.h"
#include "course/vphob.h"
#include "course/vpolyterrain.h"
#include "course/vswf.h"
#include "engine/vilib.h"
#include "engine/vpicture.h"
#include "runtime/fixed.h"
#include "runtime/input_stream.h"
#include "runtime/object.h"
#include "runtime/string.h"

namespace course_fixture {

// The loader's sizes: a 512 x 512 map, its initial edge store, 48 colours.
constexpr int32_t kCourseSide = 512;
constexpr int32_t kCourseEdges = 12469;
constexpr int32_t kCourseColours = 48;

// Reads the file's bytes into terrain (re-initialised, as every course load
// does), gives each fill its surface and builds the height map. Reading from
// memory keeps tests and benchmarks off the disk.
inline void readCourse(VpolyTerrain& terrain, std::vector<uint8_t> bytes, Ref<Vilib> textures) {
  terrain.init(kCourseSide, kCourseSide, kCourseEdges, kCourseColours);
  Ref<Vswf> reader = make<Vswf>();
  reader->target = Ref<Vpolyn>(&terrain);
  Ref<InputStream> input = make<InputStream>();
  bytes.push_back(0);  // fmemopen wants a non-empty buffer; the size below leaves this out
  input->file = ::fmemopen(bytes.data(), bytes.size() - 1, "rb");
  if (input->file) reader->readStream(input, 0);
  reader->target = nullptr;
  assignCourseSurfaces(terrain, textures);
  terrain.buildHeightMap();
}

inline Ref<VpolyTerrain> loadCourse(const std::vector<uint8_t>& bytes, Ref<Vilib> textures) {
  Ref<VpolyTerrain> terrain = make<VpolyTerrain>();
  readCourse(*terrain, bytes, textures);
  return terrain;
}

// An image library of count entries, none decodable, whose pictures the
// caller fills in: a library made in memory, without a file.
inline Ref<Vilib> emptyLibrary(int32_t count) {
  Ref<Vilib> library = make<Vilib>(Ref<Vdisplay>(), String::literal("no such library"), 0);
  library->count = count;
  library->entries = RefArray<Vpicture>(count);
  for (int32_t i = 0; i < count; ++i) library->entries[i] = make<Vpicture>();
  return library;
}

// A decoded picture of w x h pixels, already in the library's pixel form.
inline void setPicture(Vilib& library, int32_t index, int32_t w, int32_t h, const std::vector<int32_t>& pixels) {
  Vpicture& picture = *library.entries[index];
  picture.width = static_cast<int16_t>(w);
  picture.height = static_cast<int16_t>(h);
  picture.pixels = IntArray(w * h);
  for (int32_t i = 0; i < w * h && i < static_cast<int32_t>(pixels.size()); ++i) picture.pixels[i] = pixels[i];
}

// Stand-ins for the ground textures 1-7 until the game's image library has
// them: 32 x 32 pictures of each surface's colour with a little grain, the
// fairway mown in stripes, the water in ripples.
inline Ref<Vilib> groundTextures() {
  static const int32_t kBase[8] = {0, 0x2E6B1E, 0x4C9A2E, 0x2A5CA8, 0x6CC04A, 0x5C8E3A, 0xD8C488, 0x3F7F2A};
  Ref<Vilib> library = emptyLibrary(8);
  for (int32_t kind = 1; kind <= 7; ++kind) {
    std::vector<int32_t> pixels(32 * 32);
    for (int32_t y = 0; y < 32; ++y) {
      for (int32_t x = 0; x < 32; ++x) {
        uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                     static_cast<uint32_t>(kind) * 83492791u;
        h = (h ^ (h >> 13)) * 0x5BD1E995u;
        int32_t grain = static_cast<int32_t>((h >> 24) & 15) - 8;
        if (kind == 2) grain += (y & 8) ? 10 : -6;                         // mown stripes
        if (kind == 3) grain += ((x + 2 * y) & 15) < 3 ? 24 : 0;          // ripples
        if (kind == 6) grain = grain / 2;                                  // fine sand
        int32_t colour = 0;
        for (int shift = 16; shift >= 0; shift -= 8) {
          int32_t c = ((kBase[kind] >> shift) & 0xFF) + grain;
          colour |= (c < 0 ? 0 : (c > 255 ? 255 : c)) << shift;
        }
        pixels[static_cast<size_t>(y * 32 + x)] = colour;
      }
    }
    setPicture(*library, kind, 32, 32, pixels);
  }
  return library;
}

// The clubs' nominal distances (world units, yards x 32766) and launch
// angles (angle units) that the shots of tests and benchmarks use.
constexpr int32_t kDriverDistance = 8191500;
constexpr int32_t kDriverAngle = 1092;
constexpr int32_t kSevenIronDistance = 4587240;
constexpr int32_t kSevenIronAngle = 2912;
constexpr int32_t kPitchingWedgeDistance = 1965960;
constexpr int32_t kPitchingWedgeAngle = 5461;
constexpr int32_t kPutterDistance = 1092200;  // 100 feet, rolled
constexpr int32_t kFullPower = 200;

// The ball's launch velocity when the club strikes it: power 0-200, aim in
// angle units (0 up the map). A lofted club's speed is that of a projectile
// range of 0.9 x the distance on flat ground without drag; a putt is rolled
// (and marked so).
inline void launchShot(Vphob& body, int32_t nominal, int32_t angle, int32_t power, int32_t aim) {
  int32_t distance = static_cast<int32_t>((static_cast<int64_t>(nominal) * power) / 200);
  Fixed vertical = 0;
  Fixed horizontal;
  if (angle == 0) {
    horizontal = fixedSqrt(static_cast<int64_t>(12) * distance);
  } else {
    Fixed a = fixedMul(distance, 29491);
    int64_t q = (static_cast<int64_t>(a) * -kCourseGravity) / fixedSin(2 * angle);
    Fixed speed = fixedSqrt(q);
    vertical = fixedMul(fixedSin(angle), speed);
    horizontal = fixedMul(fixedCos(angle), speed);
  }
  body.setVelocity(fixedMul(fixedSin(aim), horizontal), vertical, fixedMul(-fixedCos(aim), horizontal));
  body.rolled = angle == 0;
}

}  // namespace course_fixture
