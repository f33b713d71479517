// wind.cpp -- the drifting wind: its strength and direction, the HUD number and the arrow turned to the camera.
#include "game/golf.h"
#include "runtime/device.h"

namespace {
constexpr int32_t kSpeedGoalMask = 0x3FFFF;  // up to about 8 (Q15)
constexpr int32_t kAngleGoalMask = kAngleMask;
constexpr int32_t kSpeedStep = 128;
constexpr int32_t kAngleStep = 2;
// The arrow is rebuilt only when its direction changes by one of 32 steps.
constexpr int32_t kArrowStepMask = 0x7C00;
constexpr int32_t kArrowSide = 24;
constexpr int32_t kArrowEdges = 48;
constexpr int32_t kArrowPalette = 2;

// One drift step of value toward goal, a new goal from the clock once it is there.
void drift(int32_t& value, int32_t& goal, int32_t step, int32_t goalMask) {
  int32_t d = (goal - value) >> 7;
  if (d == 0) {
    goal = currentTimeMillis() & goalMask;
  } else if (d > 0) {
    value += step;
  } else {
    value -= step;
  }
}
}  // namespace

void Golf::updateWind() {
  drift(windSpeed, windSpeedGoal, kSpeedStep, kSpeedGoalMask);
  // Numerically toward the goal, never across 0 the short way round.
  drift(windAngle, windAngleGoal, kAngleStep, kAngleGoalMask);
  hudWind->setNumber((windSpeed + 0x4000) >> kFixedShift);

  // The arrow is turned clockwise by its angle and the course view is not
  // mirrored, so relative to the camera the wind blows at its angle minus
  // the heading. On the interactive map north is up.
  int32_t a = windAngle;
  if (state != StateMapView && courseView) a -= courseView->getHeading();
  int32_t g = a & kArrowStepMask;
  if (g != windArrow->drawnAngle) {
    windArrow->drawnAngle = g;
    arrowLoader->load(windArrow, String::literal("arrow"), kArrowSide, kArrowSide, kArrowEdges, kArrowPalette, g);
  }
}
