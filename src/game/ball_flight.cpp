// ball_flight.cpp -- the ball in play: the physics step each frame, the sprites that follow it, out of bounds, the cup, water and rest.
#include "game/course_tables.h"
#include "game/golf.h"

namespace {
// The physics takes at most 80 ms a frame (32 time units a millisecond).
constexpr int32_t kMaxStepMs = 80;
// The course is the square 0 <= x, z < 0x1000000: any of the top eight bits
// set means the ball has left it.
constexpr int32_t kOffCourseMask = static_cast<int32_t>(0xFF000000u);
// The cup: within 4095 world units (about 1/8 map pixel) of the pin, and
// slower than about 11 map pixels a second; a faster ball rolls over it.
constexpr Fixed kCupRadius = 4095;
constexpr Fixed kDropSpeed = 364000;
// At rest: 30 steps in a row within this of the reference distance to the pin.
constexpr Fixed kRestTolerance = 910;
constexpr int32_t kRestSteps = 30;
// The ball is still in sight while its top is less than this far above the screen.
constexpr int32_t kSightTopMargin = -20;
// The map's shadow marker is parked off the map while the ball is replaced.
constexpr int32_t kParkedMarker = -1000;
// The sinking marker: it fades by 1/64 and drops 1/16 pixel a frame, and the
// map stays up a second after it has gone.
constexpr int32_t kFadeStep = 512;
constexpr Fixed kSinkStep = 0x800;
constexpr int32_t kOpaque = 0x8000;
constexpr int32_t kAfterDropMs = 1000;
}  // namespace

bool Golf::stepBall() {
  int32_t dt = frameTime;
  if (dt < 1 || dt > kMaxStepMs) dt = kMaxStepMs;
  ballBody->step(dt << 5);
  Vector& p = *ballBody->position;
  Fixed x = p.x;
  Fixed y = p.y;
  Fixed z = p.z;

  if ((x | z) & kOffCourseMask) {
    // Out of bounds, in the air as well: a penalty stroke, and the ball is
    // played again from where it was; the player reads the message on the map.
    strokes += 1;
    if (state == StateBallInPlay) openMap(StateMapView);
    showMessage(String::literal("Out of bounds"));
    ballSprite->setWorldPosition(lastLie->x, lastLie->y, lastLie->z);
    aimAtPin();
    state = StateMapView;
    return true;
  }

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
  if (u < kCupRadius && ballBody->velocity->approxLength() < kDropSpeed) {
    playSound(String::literal("incup"));
    ballBody->setVelocity(0, 0, 0);
    ballSprite->removeFromParent();
    ballShadow->removeFromParent();
    mapBall->removeFromParent();
    mapShadow->removeFromParent();
    finishHole();
    return false;
  }

  // Rest is judged by the distance to the pin, not by the speed: a ball
  // that creeps on the spot for 30 steps has stopped.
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

  if (course->surfaceAt(x, z) == kSurfaceWater) {
    playSound(String::literal("water"));
    strokes += 1;
    // The player watches the drop on the map, fitted round the splash.
    if (state == StateBallInPlay) openMap(StateWaterDrop);
    ballSprite->setWorldPosition(lastLie->x, lastLie->y, lastLie->z);
    // From the tee the first aim point again, from anywhere else the pin.
    const HoleLayout& hole = holeLayout(holeIndex);
    if (lastLie->x >> kFixedShift == hole.teeX && lastLie->z >> kFixedShift == hole.teeZ) {
      aimAt(hole.aimX << kFixedShift, hole.aimZ << kFixedShift);
    } else {
      aimAtPin();
    }
    mapShadow->setPosition(kParkedMarker, kParkedMarker);
    state = StateWaterDrop;
    return true;
  }
  return !atRest;
}

void Golf::showMessage(Ref<String> text) {
  // One message at a time: a new one takes the old one's place.
  if (messageText) messageText->removeFromParent();
  messageText = make<Vtext>(text);
  addCentred(messageText);
}

void Golf::ballInPlayStep() {
  bool inSight = (ballSprite->hiddenPixels == 0 && ballSprite->right > 0 && ballSprite->left < width &&
                  ballSprite->top > kSightTopMargin) ||
                 (ballShadow->hiddenPixels == 0 && overlaps(ballShadow));
  int32_t code = nextKey();
  if (code == kKeyAction || code == kKeyMap || code == kKeySpace || !inSight) {
    openMap(StateBallOnMap);
    return;
  }
  if (stepBall() || state == StateScorecard) return;
  aimAtPin();
  wipeLeftToRight();
}

void Golf::ballOnMapStep() {
  if (!stepBall()) {
    if (state == StateScorecard) return;
    aimAtPin();
    courseView->refresh();
    state = StateAiming;
    leaveMap();
    return;
  }
  // The map follows a ball that runs off it.
  if (!overlaps(mapBall) && !overlaps(mapShadow)) fitMapToBallAndPin();
}

void Golf::waterDropStep() {
  int32_t o = mapBall->getOpacity() - kFadeStep;
  if (o < 0) {
    mapBall->setOpacity(kOpaque);
    waitFrame(kAfterDropMs);
    state = StateAiming;
    leaveMap();
    return;
  }
  mapBall->setOpacity(o);
  mapBall->setPositionFixed(mapBall->getX(), mapBall->getY() + kSinkStep);
}
