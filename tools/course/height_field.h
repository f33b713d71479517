// height_field.h -- the ground's height at every map pixel: a base with hills, ridges and slopes, then levelled where the surface asks for it.
#pragma once

#include <vector>

#include "course/course_source.h"
#include "course/painting.h"

namespace course_builder {

// Height in units (eight height bytes to the unit) at a point, from the
// base height and the source's height features alone.
double fieldHeight(const CourseSource& source, double x, double z);

// Each height feature's green: for a contour, the piece (a number from
// connectedPieces over the painted kinds) of the green nearest its centre
// (a slope's or a ridge's middle), which it alone shapes; -1 for the rest.
// A slope is level beyond its ends across the whole map, so a contour
// that shaped every green would tilt, raise or sink the others too.
std::vector<int> contourGreens(const CourseSource& source, const Painting& painting, const std::vector<int>& piece);

// The contours' share of the height at a point of the green `green` (its
// piece number), in units: those that contourGreens gave it.
double contourHeight(const CourseSource& source, const std::vector<int>& owner, int green, double x, double z);

// The height byte (1-255) of every pixel, quantised to the source's height
// step: water lies level at the step of the lowest ground it covers, sand a little
// below the ground around it, trees on banks above it, tees level, and greens
// keep only a fifth of the slope beneath them, so that putting stays gentle,
// plus their contours, in the source's green step when it has one.
std::vector<int> heightBytes(const CourseSource& source, const Painting& painting);

// The height byte of a height in units, in whole steps, within 1-255.
int quantise(double units, int step);

// The connected pieces (4-neighbour) of equal value in a map-sized grid:
// a piece number per pixel, and the count of pieces.
int connectedPieces(const std::vector<int>& values, std::vector<int>& piece);

}  // namespace course_builder
