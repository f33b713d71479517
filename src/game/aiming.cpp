// aiming.cpp -- the aiming screen: camera behind the ball, turning, raising and lowering, the club list, key help and HUD.
#include "game/golf.h"
#include "runtime/device.h"

namespace {
// The camera follows the aim only once it is this far off (in angle units).
constexpr int32_t kCameraFollowAngle = 512;
constexpr int32_t kAimStep = 128;
// Raising or lowering the camera moves it 2 map pixels.
constexpr Fixed kCameraLift = 0x10000;
// The aim marker runs from the ball to about 5 map pixels and starts again,
// at 303 units a millisecond.
constexpr Fixed kMarkerRunEnd = 163829;
constexpr int32_t kMarkerSpeed = 303;
constexpr int32_t kMarkerMaxFrameMs = 100;
constexpr int32_t kMarkerOpacity = 0x6000;
constexpr Fixed kBallHeight = 3640;
constexpr Fixed kBallMinScale = 20480;
constexpr int32_t kShadowOpacity = 0x4000;
// The aim jitter: one of -5 ... +2 steps of 45 angle units by the clock.
constexpr int32_t kJitterStep = 45;

Fixed groundDistance(Fixed ax, Fixed az, Fixed bx, Fixed bz) {
  int64_t dx = static_cast<int64_t>(ax) - bx;
  int64_t dz = static_cast<int64_t>(az) - bz;
  return fixedSqrt((dx * dx + dz * dz) >> kFixedShift);
}

}  // namespace

void Golf::aimAt(Fixed tx, Fixed tz) {
  Fixed x = ballSprite->getWorldX();
  Fixed y = ballSprite->getWorldY();
  Fixed z = ballSprite->getWorldZ();
  golfer->setWorldPosition(x, y, z);
  // Ball to aim point, then on to the pin when the aim point is short of it or beside it.
  Fixed distance = groundDistance(x, z, tx, tz);
  aimPointDistance = distance;
  Fixed px = pinSprite->getWorldX();
  Fixed pz = pinSprite->getWorldZ();
  if (tx != px || tz != pz) distance += groundDistance(tx, tz, px, pz);

  courseView->setWorldPosition(x, y, z);
  courseView->lookAt(tx, tz);
  int32_t t = currentTimeMillis();
  courseView->setHeading(courseView->getHeading() + ((t & 7) - 5) * kJitterStep);
  courseView->setEyeHeight(eyeHeight);
  minCameraY = courseView->getWorldY();
  courseView->moveForward(-kCameraBehindBall);
  aimAngle = courseView->getHeading();
  state = StateAiming;
  aimDistance = distance;
  pickClubForDistance(distance);
  // The putter's range for the putt, in the readout from the first frame.
  if (clubIndex == kPutter) puttRange = shot_aids::choosePuttRange(distanceToPin());
  showClubReadout();
  hudPar->setNumber(strokes + 1);
  showDistance(distance);
}

void Golf::aimAtPin() { aimAt(pinSprite->getWorldX(), pinSprite->getWorldZ()); }

void Golf::turnAim(int32_t delta) {
  aimAngle += delta;
  aimMarkerRun = 0;
  int32_t d = (aimAngle - courseView->getHeading()) & kAngleMask;
  if (d > 0x4000) d = 0x8000 - d;
  if (d <= kCameraFollowAngle) return;
  // Orbit the ball: step up to it, turn, step back.
  courseView->moveForward(kCameraBehindBall);
  courseView->setHeading(aimAngle);
  courseView->moveForward(-kCameraBehindBall);
  wipeLeftToRight();
}

void Golf::aimingStep() {
  updateWind();
  for (;;) {
    int32_t code = nextKey();
    int32_t sx = stylusX.load(std::memory_order_relaxed);
    int32_t sy = stylusY.load(std::memory_order_relaxed);
    // A tap off the help panel: on the golfer swings, left of the ball turns left, else right.
    if (code == kKeyAction && sx > 0 && (overlaysHidden || sx < aimHelp->left || sy >= aimHelp->bottom)) {
      if (golfer->hitTest(sx, sy)) {
        code = kKeypadAction;
      } else if (sx < ballSprite->left) {
        code = kKeypadLeft;
      } else {
        code = kKeypadRight;
      }
    }
    if (!overlaysHidden) {
      if (!aimHelp->hasParent()) {
        aimHelp->selectByTag(kKeypadAction);
        showPanel(aimHelp);
      }
      code = menuKey(aimHelp, code);
      if (isActionKey(code)) {
        hidePanel(aimHelp);
      } else if (code == kKeySecondSoft || code == kKeyHelpToggle) {
        overlaysHidden = 1;
        hidePanel(aimHelp);
        code = kKeyNone;
      }
    }
    if (code == kKeyNone) break;
    switch (code) {
      case kKeyLeft:
      case kKeypadLeft:
        turnAim(-kAimStep);
        break;
      case kKeyRight:
      case kKeypadRight:
        turnAim(kAimStep);
        break;
      case kKeyUp:
      case kKeypadUp:
        courseView->setWorldPosition(courseView->getWorldX(), courseView->getWorldY() + kCameraLift,
                                     courseView->getWorldZ());
        break;
      case kKeyDown:
      case kKeypadDown: {
        Fixed lowered = courseView->getWorldY() - kCameraLift;
        if (lowered < minCameraY) lowered = minCameraY;
        courseView->setWorldPosition(courseView->getWorldX(), lowered, courseView->getWorldZ());
        break;
      }
      case kKeyAction:
      case kKeyLineFeed:
      case kKeySpace:
      case kKeypadAction:
        startSwing();
        return;
      case kKeyAids:
        toggleAids();
        break;
      case kKeyShorterPutt:
        stepPuttRange(-1);
        break;
      case kKeyLongerPutt:
        stepPuttRange(1);
        break;
      case kKeySecondSoft:
      case kKeyHelpToggle:
        overlaysHidden = 0;
        showPanel(aimHelp);
        break;
      case kKeyBack:
      case kKeyMenu:
        hidePanel(aimHelp);
        hideAids();
        state = StateMenu;
        return;
      case kKeyClubList:
        hidePanel(aimHelp);
        chooseClubFromList();
        if (!overlaysHidden) {
          aimHelp->selectByTag(kKeypadAction);
          showPanel(aimHelp);
        }
        break;
      case kKeyMap:
        hidePanel(aimHelp);
        hideAids();
        openMap(StateMapView);
        return;
      default:
        break;
    }
    // Whatever was done, the action key swings next: the help's highlight
    // goes back to "5 Swing" (Up and Down on the help only move it, and
    // end the loop above).
    if (!overlaysHidden && aimHelp->hasParent()) aimHelp->selectByTag(kKeypadAction);
  }
  if (state != StateAiming) return;
  // The marker runs out from the ball along the aim line and starts again.
  if (aimMarkerRun > kMarkerRunEnd) aimMarkerRun = 0;
  int32_t dt = frameTime;
  if (dt < 0 || dt > kMarkerMaxFrameMs) dt = kMarkerMaxFrameMs;
  aimMarkerRun += dt * kMarkerSpeed;
  ballShadow->setImage(images, golf_images::kAimMarker);
  ballShadow->setOpacity(kMarkerOpacity);
  ballShadow->setMinScale(1);
  Fixed mx = ballSprite->getWorldX() + fixedMul(aimMarkerRun, fixedSin(aimAngle));
  Fixed mz = ballSprite->getWorldZ() - fixedMul(aimMarkerRun, fixedCos(aimAngle));
  ballShadow->setWorldPosition(mx, course->heightAt(mx, mz) + kBallHeight, mz);
  updateAids();
}

void Golf::startSwing() {
  aimMarkerRun = 0;
  ballShadow->setImage(images, golf_images::kBallShadow);
  ballShadow->setOpacity(kShadowOpacity);
  Fixed bx = ballSprite->getWorldX();
  Fixed bz = ballSprite->getWorldZ();
  ballShadow->setWorldPosition(bx, course->heightAt(bx, bz), bz);
  ballShadow->setMinScale(kBallMinScale);
  placeMeterMarks();
  placePowerMeter();
  addChild(powerMeter);
  ballBody->setVelocity(0, 0, 0);
  swingPower = 0;
  waitFrame(0);
  // The state comes first, so that an F2 already queued cancels for good.
  state = StateSwingPower;
  stepPowerMeter();
}

void Golf::chooseClubFromList() {
  clubList->selectIndex(clubIndex);
  showPanel(clubList);
  while (isRunning()) {
    // The loop holds the game thread, so it takes a resize itself and puts the list back.
    if (applyPendingSize()) showPanel(clubList);
    render();
    waitFrame(kFramePeriodMs);
    int32_t code = menuKey(clubList, nextKey());
    if (code == kKeyNone) continue;
    if (code != kKeyHelpToggle) {
      selectClub(clubList->selectedIndex());
      // The readout follows the club: the putter chosen inside 100 feet reads in feet.
      showDistance(aimDistance);
    }
    break;
  }
  hidePanel(clubList);
}

int32_t Golf::menuKey(Ref<Vmenu> menu, int32_t code) {
  int32_t sx = stylusX.load(std::memory_order_relaxed);
  int32_t sy = stylusY.load(std::memory_order_relaxed);
  int32_t result = menu->handleKey(code, sx, sy);
  if (sx != 0 || sy != 0) {
    stylusX.store(0, std::memory_order_relaxed);
    stylusY.store(0, std::memory_order_relaxed);
    render();
  }
  return result;
}

void Golf::showPanel(Ref<Vsprite> panel) {
  // Shown twice would link the panel after itself: take it off first.
  panel->removeFromParent();
  hudPanel->removeFromParent();
  panel->setPosition(width - panel->getWidth() - 2, 2);
  appendChild(panel);
  appendChild(hudPanel);
}

void Golf::hidePanel(Ref<Vsprite> panel) {
  if (panel) panel->removeFromParent();
  if (hudPanel) hudPanel->removeFromParent();
}

void Golf::flushKeys() {
  while (nextKey() != 0) {
  }
}
