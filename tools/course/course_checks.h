// course_checks.h -- the refusals: what the game could not take from a course source, each named by its source line.
#pragma once

#include <vector>

#include "course/course_source.h"
#include "course/fill_map.h"
#include "course/painting.h"

namespace course_builder {

// The game's palette for a course holds 48 fills, one of them no fill.
constexpr int kMostFills = 47;

// Throws SourceError when a painted kind leaves a piece too thin for the
// map's grid, naming the line that painted it.
void checkPaintedPieces(const CourseSource& source, const Painting& painting);

// Throws SourceError for more fills than the palette holds, or a piece of
// one height step still too thin after folding.
void checkFills(const CourseSource& source, const FillMap& fills);

// Throws SourceError when water or sand runs, for three pixels or more,
// narrower than kNarrowestHazard, naming the line that painted it.
void checkHazardWidths(const CourseSource& source, const Painting& painting);

// Throws SourceError for a pin at the highest point of its green (every putt
// would climb to it), naming the hole's line.
void checkPinsBelowTop(const CourseSource& source, const Painting& painting, const FillMap& fills);

// Throws SourceError for a pin off the putting surface, a tee off its tee
// box, or either off the map.
void checkHoles(const CourseSource& source, const Painting& painting);

}  // namespace course_builder
