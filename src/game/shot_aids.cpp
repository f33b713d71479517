// shot_aids.cpp -- the putter's ranges, the launch speeds, the meter's target tick from the measured table, and a flight run to its landing.
#include "game/shot_aids.h"

#include "game/course_tables.h"
#include "game/golf.h"
#include "game/measured_clubs.h"

namespace shot_aids {

namespace {

constexpr Fixed kWorldPerFoot = 10922;
// The full-power carry is 0.9 of the club's distance on flat ground without drag.
constexpr Fixed kCarryShare = 29491;
constexpr int64_t kGravityMagnitude = -int64_t{kCourseGravity};
// A putt's speed squared is 12 times its length.
constexpr int64_t kPuttSpeedFactor = 12;
constexpr int32_t kPowerSteps = 200;
constexpr int32_t kPowerUnit = 1 << kFixedShift;  // one of the 200 steps, in swingPower

// The game steps the ball once a 16 ms frame (32 time units a millisecond);
// a flight is given at most a minute, as the measuring does.
constexpr Fixed kFrameStep = 16 << 5;
constexpr int32_t kMostFrames = 60 * 60;
// At rest as the game judges it: 30 frames without moving 910 units.
constexpr Fixed kRestTolerance = 910;
constexpr int32_t kRestFrames = 30;
constexpr int32_t kOffCourseMask = static_cast<int32_t>(0xFF000000u);

static_assert(sizeof kMeasuredCarryCurve / sizeof kMeasuredCarryCurve[0] == Golf::kClubCount, "a curve a club");

// The swingPower (16.16) at which the curve first reaches the distance,
// between its whole steps by a straight line; -1 when it never does.
int32_t curvePower(const Fixed* curve, Fixed distance) {
  if (distance <= 0) return 0;
  for (int32_t p = 1; p <= kPowerSteps; ++p) {
    if (curve[p] < distance) continue;
    int64_t below = curve[p - 1];
    int64_t span = curve[p] - below;
    int64_t part = span > 0 ? ((distance - below) << kFixedShift) / span : 0;
    return static_cast<int32_t>((static_cast<int64_t>(p - 1) << kFixedShift) + part);
  }
  return -1;
}

// The swingPower of the whole putt whose roll is the range's: the putter's
// scaled meter runs from 0 to it.
int32_t rangeTop(int32_t range) {
  if (range >= kWholePutt) return kFullMeter;
  return curvePower(kMeasuredCarryCurve[Golf::kPutter], puttRangeRoll(range));
}

}  // namespace

Fixed puttRangeRoll(int32_t range) {
  if (range < 0) range = 0;
  if (range >= kWholePutt) return kMeasuredCarry[Golf::kPutter];
  return kPuttRangeFeet[range] * kWorldPerFoot;
}

int32_t choosePuttRange(Fixed distance) {
  int64_t wanted = static_cast<int64_t>(distance) * kRangeMarginTimes / kRangeMarginPer;
  for (int32_t range = 0; range < kWholePutt; ++range) {
    if (puttRangeRoll(range) >= wanted) return range;
  }
  return kWholePutt;
}

int32_t launchDistance(int32_t club, int32_t swingPower, int32_t puttRange) {
  if (club != Golf::kPutter || puttRange >= kWholePutt || puttRange < 0) {
    return clubNominalDistance(club) * (swingPower >> kFixedShift) / kPowerSteps;
  }
  // The meter's fine steps, not its 200 whole ones: a 10-foot range would
  // otherwise have only a dozen putts.
  int64_t scaled = static_cast<int64_t>(swingPower) * rangeTop(puttRange) / kFullMeter;
  return static_cast<int32_t>(clubNominalDistance(club) * scaled / kFullMeter);
}

LaunchSpeed launchSpeed(int32_t club, int32_t distance) {
  int32_t theta = clubLaunchAngle(club);
  if (theta == 0) return {fixedSqrt(kPuttSpeedFactor * distance), 0};
  // The projectile range rule: speed squared = range x g / sin 2 theta.
  Fixed carry = fixedMul(distance, kCarryShare);
  int64_t q = static_cast<int64_t>(carry) * kGravityMagnitude / static_cast<int64_t>(fixedSin(2 * theta));
  Fixed speed = fixedSqrt(q);
  return {fixedMul(fixedCos(theta), speed), fixedMul(fixedSin(theta), speed)};
}

int32_t tickPower(int32_t club, Fixed distance, int32_t puttRange) {
  if (club < 0 || club >= Golf::kClubCount) return -1;
  int32_t power = curvePower(kMeasuredCarryCurve[club], distance);
  if (power < 0) return -1;
  if (club == Golf::kPutter && puttRange >= 0 && puttRange < kWholePutt) {
    // The scaled meter reaches that whole-putt power this far up.
    int64_t meter = static_cast<int64_t>(power) * kFullMeter / rangeTop(puttRange);
    return meter > kFullMeter ? -1 : static_cast<int32_t>(meter);
  }
  // The launch takes whole steps: the middle of the step nearest the distance.
  int32_t step = power >> kFixedShift;
  const Fixed* curve = kMeasuredCarryCurve[club];
  if (step < kPowerSteps && curve[step + 1] - distance < distance - curve[step]) ++step;
  if (step >= kPowerSteps) return kFullMeter;
  return (step << kFixedShift) + kPowerUnit / 2;
}

bool runToLanding(Vphob& body, Landing& landing) {
  Vector& p = *body.position;
  Fixed startX = p.x;
  Fixed startZ = p.z;
  Fixed restAt = 0;
  int32_t still = 0;
  for (int32_t frame = 0; frame < kMostFrames; ++frame) {
    if (!body.rolled) {
      // The first touch is found at the sub-step it happens in.
      for (int32_t sub = 0; sub < kFrameStep / Vphob::kMaxSubStep; ++sub) {
        body.step(Vphob::kMaxSubStep);
        if ((p.x | p.z) & kOffCourseMask) return false;
        if (body.onGround) {
          landing = {p.x, p.y, p.z};
          return true;
        }
      }
      continue;
    }
    body.step(kFrameStep);
    if ((p.x | p.z) & kOffCourseMask) return false;
    // Rest by the distance from the start, which only grows along a putt's line.
    int64_t dx = static_cast<int64_t>(p.x) - startX;
    int64_t dz = static_cast<int64_t>(p.z) - startZ;
    Fixed run = fixedSqrt((dx * dx + dz * dz) >> kFixedShift);
    Vector& v = *body.velocity;
    if (run - restAt >= kRestTolerance || restAt - run >= kRestTolerance) {
      restAt = run;
      still = 0;
    } else if (++still >= kRestFrames || (v.x == 0 && v.y == 0 && v.z == 0)) {
      landing = {p.x, p.y, p.z};
      return true;
    }
  }
  return false;
}

}  // namespace shot_aids
