// course_checks.cpp -- refuses thin regions, hairline hazards, an overfull palette, pins on their green's crown and pins or tees off their surfaces, with the source line to blame.
#include "course/course_checks.h"

#include <string>

#include "course/hazard_width.h"
#include "course/height_field.h"
#include "course/surface_code.h"

namespace course_builder {

namespace {

// Appended piece by piece: g++ 12 at -O3 takes the chain of string sums here
// for an overlapping copy and warns (-Wrestrict), wrongly.
std::string at(int pixel) {
  // Pixel indices are row-major, so the remainder is x and the quotient is z. With a side of 512,
  // pixel 1029 prints as (5, 2).
  std::string place = "(";
  place += std::to_string(pixel % kMapSide);
  place += ", ";
  place += std::to_string(pixel / kMapSide);
  place += ")";
  return place;
}

}  // namespace

// Gathers one message per thin piece and throws them together at the end; a painting with no thin
// pieces returns silently.
void checkPaintedPieces(const CourseSource& source, const Painting& painting) {
  // Every thin piece at once, so that one run shows all that needs moving.
  std::string messages;
  // thinPieces gives one pixel for each piece. The line blamed is the one that painted that pixel,
  // even where several shapes make up the piece.
  for (int pixel : thinPieces(painting.kind)) {
    int line = painting.line[static_cast<size_t>(pixel)];
    if (!messages.empty()) messages += "\n";
    messages += source.where(line) + "this leaves a piece of " + kindName(painting.kind[static_cast<size_t>(pixel)]) +
                " at " + at(pixel) + " too thin for the map's grid (it needs 3 x 3 pixels somewhere)";
  }
  if (!messages.empty()) throw SourceError(messages);
}

// The palette limit comes first, then the thin height steps. Both throw at the first trouble
// found, unlike the painted pieces, which are gathered.
void checkFills(const CourseSource& source, const FillMap& fills) {
  int count = static_cast<int>(fills.colours.size());
  // Fill numbers start at 1, so firstLine has an entry beyond the count of colours. With 50 fills,
  // entry 48 is the first one past the 47 allowed.
  if (count > kMostFills) {
    throw SourceError(source.where(fills.firstLine[kMostFills + 1]) + "the map needs " + std::to_string(count) +
                      " fills (surface kinds times height steps), more than the game's " + std::to_string(kMostFills) +
                      "; the fill past them starts here (a larger heightstep gives fewer)");
  }
  std::vector<int> values(fills.fill.begin(), fills.fill.end());
  for (int pixel : thinPieces(values)) {
    int fill = fills.fill[static_cast<size_t>(pixel)];
    throw SourceError(source.where(fills.firstLine[static_cast<size_t>(fill)]) + "a height step of " +
                      kindName(fills.kind[static_cast<size_t>(fill)]) + " at " + at(pixel) + " is too thin for the map's grid");
  }
}

// Reports the narrow water and sand runs in one error, each placed by its first pixel in reading
// order.
void checkHazardWidths(const CourseSource& source, const Painting& painting) {
  std::string messages;
  for (const NarrowRun& run : narrowHazardRuns(painting.kind)) {
    size_t pixel = static_cast<size_t>(run.pixels[0]);
    if (!messages.empty()) messages += "\n";
    messages += source.where(painting.line[pixel]) + "this leaves " + kindName(run.kind) + " at " +
                at(static_cast<int>(pixel)) + " narrower than " + std::to_string(kNarrowestHazard) + " yards for " +
                std::to_string(run.size) + " pixels";
  }
  if (!messages.empty()) throw SourceError(messages);
}

// The pin indexes the map with no bounds test here, so it must already lie on the map, as
// pointOnMap ensures. The piece compared is whatever kind lies under the pin; checkHoles is what
// establishes that it is a green.
void checkPinsBelowTop(const CourseSource& source, const Painting& painting, const FillMap& fills) {
  std::vector<int> piece;
  connectedPieces(painting.kind, piece);
  // Heights are those of the fills, already quantised, so a rise too small to reach the next step
  // does not count as higher.
  auto heightAt = [&](size_t i) { return fills.height[static_cast<size_t>(fills.fill[i])]; };
  for (const HoleMark& hole : source.holes) {
    size_t pin = static_cast<size_t>(static_cast<int>(hole.pin.z) * kMapSide + static_cast<int>(hole.pin.x));
    int green = piece[pin];
    int pinHeight = heightAt(pin);
    bool higher = false;
    // Looks for one strictly higher pixel in the pin's own piece and stops there. A green that is
    // a single step throughout has none, so its pin is refused too.
    for (size_t i = 0; i < piece.size() && !higher; ++i) higher = piece[i] == green && heightAt(i) > pinHeight;
    if (!higher) {
      throw SourceError(source.where(hole.line) + "hole " + std::to_string(hole.number) +
                        ": the pin stands on the highest point of its green (every putt would climb to it)");
    }
  }
}

// Stops at the first misplaced pin or tee, testing the pin of each hole before its tee.
void checkHoles(const CourseSource& source, const Painting& painting) {
  auto kindUnder = [&](const Point& p) {
    int x = static_cast<int>(p.x), z = static_cast<int>(p.z);
    // The sign is tested on the doubles because the cast drops the fraction towards zero: -0.5
    // would become pixel 0 and pass as on the map. Kind 0 stands for no ground.
    if (p.x < 0 || p.z < 0 || x >= kMapSide || z >= kMapSide) return 0;
    return painting.kindAt(x, z);
  };
  for (const HoleMark& hole : source.holes) {
    std::string name = "hole " + std::to_string(hole.number);
    int pin = kindUnder(hole.pin);
    if (pin != kSurfacePuttingGreen) {
      throw SourceError(source.where(hole.line) + name + ": the pin is on " + (pin ? kindName(pin) : "no ground") +
                        ", not on a green");
    }
    int tee = kindUnder(hole.tee);
    if (tee != kSurfaceTee) {
      throw SourceError(source.where(hole.line) + name + ": the tee is on " + (tee ? kindName(tee) : "no ground") +
                        ", not on a tee box");
    }
  }
}

}  // namespace course_builder
