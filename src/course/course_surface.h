// course_surface.h -- the course loader's rule from a fill colour to a surface kind, height byte and friction.
#pragma once

#include <cstdint>

#include "course/vpolyterrain.h"
#include "engine/vilib.h"
#include "runtime/fixed.h"
#include "runtime/object.h"

// A course drawing codes its ground in the fill colours: which of red, green
// and blue are non-zero gives the surface kind, one of them the height.
struct CourseSurface {
  int32_t kind = 0;        // 1-7, also the ground texture's image number
  int32_t heightByte = 0;  // 0-255, the height in 1/8 units
  Fixed friction = 0;
};

// The surface of one fill colour (0x00RRGGBB, or 0xAARRGGBB as read from a
// drawing with alpha).
CourseSurface courseSurfaceOf(int32_t colour);

// Turns every fill of a course just read into its surface: texture (images
// of library), height byte and friction, with no bounce on any surface. The
// hole loader calls buildHeightMap next.
void assignCourseSurfaces(VpolyTerrain& course, Ref<Vilib> library);
