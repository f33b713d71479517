// shot_aids.h -- the shot's arithmetic shared by the launch and the aids: the putter's ranges, the launch speeds, the meter's target tick and a flight run to where it lands.
#pragma once

#include <cstdint>

#include "course/vphob.h"
#include "runtime/fixed.h"

namespace shot_aids {

// swingPower of a full meter (16.16: 100.0); the launch takes swingPower >> 15, 0-200.
constexpr int32_t kFullMeter = 0x640000;
// The strongest swing that goes straight: P 199, a meter stopped before the
// top (one left to run full slices). The landing mark shows this swing.
constexpr int32_t kFullStraightSwing = kFullMeter - (1 << 15);

// The putter's ranges: the flat roll of a full meter, shortest first; the
// last is the whole putt, the putter's own launch.
// Each range doubles the last: a putt of 5 to 40 feet finds one whose full
// run is at most 1.2 times as long as the putt wants, 2.4 at most.
constexpr int32_t kPuttRangeCount = 6;
constexpr int32_t kWholePutt = kPuttRangeCount - 1;
constexpr int32_t kPuttRangeFeet[kWholePutt] = {6, 12, 24, 48, 96};
// A range is chosen to roll at least 6/5 of the distance.
constexpr int32_t kRangeMarginTimes = 6;
constexpr int32_t kRangeMarginPer = 5;

// World units a full meter rolls on a flat green at the range (0 ... kWholePutt).
Fixed puttRangeRoll(int32_t range);
// The shortest range whose full meter rolls at least 1.2 times the distance
// (world units) on a flat green; the whole putt when none does.
int32_t choosePuttRange(Fixed distance);
// The club's launch distance D for the meter's swingPower: the nominal
// distance x P / 200 with P = swingPower >> 15 for every club, and for the
// putter at its whole range; at a shorter range the putter's meter is scaled
// so that its full run rolls the range, with the meter's own fine steps.
int32_t launchDistance(int32_t club, int32_t swingPower, int32_t puttRange);

// The launch speeds for a launch distance: along the aim and upward.
struct LaunchSpeed {
  Fixed horizontal;
  Fixed vertical;
};
LaunchSpeed launchSpeed(int32_t club, int32_t distance);

// The swingPower at which the club's no-wind carry on flat fairway (the
// putter's roll on a flat green, at the range) is the distance (world units),
// read from the measured table; -1 beyond a full meter's.
int32_t tickPower(int32_t club, Fixed distance, int32_t puttRange);

// Where a shot launched from body's position with its velocity first comes
// down (a rolled ball: where it comes to rest, as the game judges rest),
// stepped in the frames of 16 ms the game steps it in. False when it leaves
// the course first. Nothing is allocated.
struct Landing {
  Fixed x = 0, y = 0, z = 0;
};
bool runToLanding(Vphob& body, Landing& landing);

}  // namespace shot_aids
