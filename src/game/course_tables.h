// course_tables.h -- the bag of eleven clubs and the eighteen holes: names, distances, launch angles, pars and places.
#pragma once

#include <cstdint>

#include "runtime/fixed.h"
#include "runtime/string.h"

// A hole's places in whole map pixels (a value v is the world coordinate v << kFixedShift).
struct HoleLayout {
  int32_t teeX, teeZ;
  int32_t pinX, pinZ;
  int32_t aimX, aimZ;  // where the camera points when the hole starts
};

// Club i (0-10, 10 the putter): its key character, a space and its label, as in "7 7i-140".
Ref<String> clubName(int32_t club);
// World units the club carries at full power (the putter's is 100 feet).
Fixed clubNominalDistance(int32_t club);
// Angle units; 0 rolls the ball.
int32_t clubLaunchAngle(int32_t club);

// Hole h (0-17 for holes 1-18).
int32_t holePar(int32_t hole);
// The course file holding the hole with the two others of its group.
Ref<String> holeGroupName(int32_t hole);
const HoleLayout& holeLayout(int32_t hole);
