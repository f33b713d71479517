// surface_kind.h -- the course's surface kinds, which are also the image numbers of its ground textures.
#pragma once

#include <cstdint>

// A fill colour's non-zero red, green and blue bytes give the kind
// (course_surface.cpp). Water and the putting surface have rules of their
// own: the ball stops dead on water and is dropped again, a ball on the
// putting surface gets the putter, and the course view draws that surface
// unfiltered. The others differ in friction, texture and, in the course
// builder, how their ground is shaped.
enum SurfaceKind : int32_t {
  kSurfaceDeepRough = 1,     // red only (the woods)
  kSurfaceFairway = 2,       // green only
  kSurfaceWater = 3,         // blue only
  kSurfacePuttingGreen = 4,  // green and blue
  kSurfaceTee = 5,           // red and blue
  kSurfaceSand = 6,          // red and green
  kSurfaceRough = 7,         // all three, and the ground around the drawing
};
