// ball_flight.cpp -- the ball in play: the physics step each frame, the sprites that follow it, and its coming to rest.
#include "game/golf.h"

namespace {
// The physics takes at most 80 ms a frame (32 time units a millisecond).
constexpr int32_t kMaxStepMs = 80;
// At rest: 30 steps in a row within this of the reference distance to the pin.
constexpr Fixed kRestTolerance = 910;
constexpr int32_t kRestSteps = 30;
}  // namespace

bool Golf::stepBall() {
  int32_t dt = frameTime;
  if (dt < 1 || dt > kMaxStepMs) dt = kMaxStepMs;
  ballBody->step(dt << 5);
  Vector& p = *ballBody->position;
  Fixed x = p.x;
  Fixed y = p.y;
  Fixed z = p.z;
  Fixed ground = course->heightAt(x, z);
  ballSprite->setWorldPosition(x, y, z);
  ballShadow->setWorldPosition(x, ground, z);
  mapBall->setPositionFixed(x, z);
  // The shadow marker lies half the ball's height lower on the map.
  mapShadow->setPositionFixed(x, z + ((y - ground) >> 1));

  tmpVector->x = pinSprite->getWorldX() - x;
  tmpVector->y = pinSprite->getWorldY() - y;
  tmpVector->z = pinSprite->getWorldZ() - z;
  Fixed u = tmpVector->approxLength();
  bool atRest = false;
  int32_t change = u - restDistance;
  if (change >= kRestTolerance || change <= -kRestTolerance) {
    restSteps = 0;
    restDistance = u;
  } else {
    restSteps += 1;
    atRest = restSteps >= kRestSteps;
  }
  Vector& v = *ballBody->velocity;
  bool moving = !ballBody->onGround || v.x != 0 || v.y != 0 || v.z != 0;
  if (moving && !atRest) return true;
  return !atRest;
}

void Golf::ballInPlayStep() {
  // A key here will ask for the map with the next part of the game; taken so
  // it does not reach the aiming screen.
  nextKey();
  if (stepBall()) return;
  aimAtPin();
  wipeLeftToRight();
}
