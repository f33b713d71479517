// course_surface.cpp -- fill colours to surface kinds, heights and friction, as the hole loader assigns them.
#include "course/course_surface.h"

namespace {

constexpr Fixed kFrictionRedOnly = 19660;        // 0.6
constexpr Fixed kFrictionGreenOnly = 9830;       // 0.3
constexpr Fixed kFrictionWater = 32768;          // 1.0: with no bounce the ball stops dead
constexpr Fixed kFrictionPuttingGreen = 9830;    // 0.3
constexpr Fixed kFrictionRedBlue = 16384;        // 0.5
constexpr Fixed kFrictionRedGreen = 22937;       // 0.7
constexpr Fixed kFrictionOther = 16384;          // 0.5
// A fill of no colour at all (fill 0, the ground around the drawing) lies
// at mid height.
constexpr int32_t kNoColourHeight = 128;

}  // namespace

CourseSurface courseSurfaceOf(int32_t colour) {
  int32_t r = (colour >> 16) & 0xFF;
  int32_t g = (colour >> 8) & 0xFF;
  int32_t b = colour & 0xFF;
  if (r != 0 && g == 0 && b == 0) return {kSurfaceDeepRough, r, kFrictionRedOnly};
  if (r == 0 && g != 0 && b == 0) return {kSurfaceFairway, g, kFrictionGreenOnly};
  if (r == 0 && g == 0 && b != 0) return {kSurfaceWater, b, kFrictionWater};
  if (r == 0 && g != 0 && b != 0) return {kSurfacePuttingGreen, b, kFrictionPuttingGreen};
  if (r != 0 && g == 0 && b != 0) return {kSurfaceTee, b, kFrictionRedBlue};
  if (r != 0 && g != 0 && b == 0) return {kSurfaceSand, r, kFrictionRedGreen};
  if (r != 0 && g != 0 && b != 0) return {kSurfaceRough, b, kFrictionOther};
  // Black with an alpha byte is not "no colour": it lies at height 0.
  return {kSurfaceRough, colour == 0 ? kNoColourHeight : 0, kFrictionOther};
}

void assignCourseSurfaces(VpolyTerrain& course, Ref<Vilib> library) {
  for (int32_t i = 0; i < course.paletteCount; ++i) {
    CourseSurface surface = courseSurfaceOf(course.palette[i]);
    course.setTexture(i, library, surface.kind);
    course.setPaletteEntry(i, surface.heightByte);
    course.setSurface(i, surface.friction, 0);
    // Decoded with the load, so that no frame that first shows a surface
    // (on the map or in the course view) has to decode its texture.
    if (library) library->getDecodedImage(surface.kind);
  }
}
