// swing.cpp -- the power meter, the golfer's swing and putt, and the launch of the ball from club, power, aim and wind.
#include "game/course_tables.h"
#include "game/golf.h"
#include "game/shot_aids.h"
#include "runtime/device.h"

namespace {
// swingPower is 16.16: 100.0 is a full swing, shown as a 100-pixel bar.
constexpr int32_t kFullPower = 0x640000;
constexpr int32_t kMeterMaxFrameMs = 50;
constexpr int32_t kMeterHeight = 100;
constexpr int32_t kMeterWidth = 24;
constexpr int32_t kBarColour = static_cast<int32_t>(0xFFFF8040);
// A meter left to run full slices the aim by -1024 ... +1023 angle units.
constexpr int32_t kSliceMask = 0x7FF;
constexpr int32_t kSliceCentre = 1024;
// Each golfer frame is held about this long.
constexpr int32_t kSwingFrameMs = 96;
constexpr int32_t kSwingFrameSteps = 6;
// Frames after the base frame.
constexpr int32_t kSwingSoundAfter = 5;
constexpr int32_t kStrikeAfter = 9;
using golf_images::kPuttFirstFrame;
using golf_images::kPuttLastFrame;
using golf_images::kSwingLastFrame;
// The wind's push on the ball is three times its strength.
constexpr Fixed kWindFactor = 98418;

// The golfer's frames base + first ... base + last, decoded before a
// sequence shows the first of them, so that none of its frames has to.
void decodeGolferFrames(Vilib* images, int32_t base, int32_t first, int32_t last) {
  if (!images) return;
  for (int32_t f = first; f <= last; ++f) images->getDecodedImage(base + f);
}
}  // namespace

void Golf::stepPowerMeter() {
  int32_t code = nextKey();
  if (code == kKeySecondSoft) {
    powerMeter->removeFromParent();
    state = StateAiming;
    return;
  }
  int32_t dt = frameTime;
  if (dt > kMeterMaxFrameMs) dt = kMeterMaxFrameMs;
  int32_t inc = dt << 11;
  int32_t next = swingPower + (inc >> 1) + inc;  // 3072 a millisecond
  if (next > kFullPower) next = kFullPower;
  if (swingPower != 0 && (swingPower >= kFullPower || isActionKey(code))) {
    powerMeter->removeFromParent();
    hideAids();
    if (!isActionKey(code)) aimAngle += (currentTimeMillis() & kSliceMask) - kSliceCentre;
    state = clubIndex == kPutter ? StatePutt : StateSwing;
    return;
  }
  swingPower = next;
  powerBar->setSize(kMeterWidth, next >> 16);
  powerBar->setPosition(0, kMeterHeight - (next >> 16));
  powerBar->setColour(kBarColour);
}

void Golf::swingSequence() {
  int32_t b = golferBaseFrame;
  decodeGolferFrames(images.get(), b, 1, kSwingLastFrame);
  for (int32_t f = 1; f <= kSwingSoundAfter; ++f) showSwingFrame(b + f);
  playSound(String::literal("swing"));
  for (int32_t f = kSwingSoundAfter + 1; f <= kStrikeAfter; ++f) showSwingFrame(b + f);
  if (!isRunning()) return;
  strikeBall();
  for (int32_t f = kStrikeAfter + 1; f <= kSwingLastFrame; ++f) showSwingFrame(b + f);
}

void Golf::puttSequence() {
  int32_t b = golferBaseFrame;
  decodeGolferFrames(images.get(), b, kPuttFirstFrame, kPuttLastFrame);
  showSwingFrame(b + kPuttFirstFrame);
  strikeBall();
  for (int32_t f = kPuttFirstFrame + 1; f <= kPuttLastFrame; ++f) showSwingFrame(b + f);
}

void Golf::showSwingFrame(int32_t frame) {
  if (!isRunning()) return;
  if (state != StateBallInPlay && state != StateSwing && state != StatePutt) return;
  // The frame being left is the first the image cache gives up.
  golfer->releaseImage();
  golfer->setImageIndex(frame);
  if (ballBody->velocity->approxLength() == 0) {
    render();
    waitFrame(kSwingFrameMs);
    return;
  }
  // The ball is already flying: it moves on while the follow-through plays.
  int32_t budget = kSwingFrameMs;
  for (int32_t i = 0; i < kSwingFrameSteps; ++i) {
    if (state == StateBallInPlay) stepBall();
    render();
    waitFrame(kFramePeriodMs);
    budget -= frameTime;
    if (budget < 0) {
      waitFrame(0);
      return;
    }
  }
}

void Golf::strikeBall() {
  state = StateBallInPlay;
  playSound(String::literal("hit"));

  Fixed s = fixedMul(windSpeed, kWindFactor);
  ballBody->wind->x = fixedMul(fixedSin(windAngle), s);
  ballBody->wind->y = 0;
  ballBody->wind->z = -fixedMul(fixedCos(windAngle), s);

  restSteps = 0;
  Fixed lieX = ballSprite->getWorldX();
  Fixed lieZ = ballSprite->getWorldZ();
  holeTally.strike(holePar(holeIndex), strokes, course ? course->surfaceAt(lieX, lieZ) : 0, lieX, lieZ);
  strokes += 1;
  // The meter's P scaled by the putter's range (every other club, and the
  // whole putt, as P gives it).
  int32_t d = shot_aids::launchDistance(clubIndex, swingPower, puttRange);
  shot_aids::LaunchSpeed speed = shot_aids::launchSpeed(clubIndex, d);
  Fixed v = speed.horizontal;
  Fixed vy = speed.vertical;
  ballBody->setPosition(ballSprite->getWorldX(), ballSprite->getWorldY(), ballSprite->getWorldZ());
  lastLie->set(ballBody->getPosition());
  ballBody->setVelocity(fixedMul(fixedSin(aimAngle), v), vy, fixedMul(-fixedCos(aimAngle), v));
  ballBody->rolled = clubLaunchAngle(clubIndex) == 0;
}
