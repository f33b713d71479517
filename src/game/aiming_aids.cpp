// aiming_aids.cpp -- what the aiming screen shows a player beyond the aim: where a full swing lands, the meter's marks, the putter's range and a green's slope.
#include "game/aim_line.h"
#include "game/course_tables.h"
#include "game/golf.h"
#include "game/shot_aids.h"

namespace {

constexpr Fixed kWorldPerYard = 32766;
constexpr Fixed kWorldPerFoot = 10922;
constexpr Fixed kFeetLimit = 1092200;  // the putter's readouts turn to yards at 100 feet

// The ring is 5 map pixels across on the ground, never drawn more than its
// picture's size (near shots) nor less than half of it (far ones, which
// would shrink to a few pixels).
constexpr Fixed kRingWidth = 5 * kFixedOne;
constexpr Fixed kRingMaxScale = kFixedOne;
constexpr Fixed kRingMinScale = 16384;
constexpr int32_t kLabelGap = 2;  // pixels between the ring and its yards
constexpr int32_t kLabelColour = static_cast<int32_t>(0x80000000);

// The meter's marks: the full swing's line and the tick, a little wider than the meter.
constexpr int32_t kMeterWidth = 24;
constexpr int32_t kMeterHeight = 100;
constexpr int32_t kMarkOverhang = 3;
constexpr int32_t kFullLineColour = static_cast<int32_t>(0xFFFFFFFF);
constexpr int32_t kTickColour = static_cast<int32_t>(0xFFFFE040);

// The slope marks: at most this many points of a grid over the green
// between ball and pin (and this far round them), each three dots in a row
// downhill, the last the largest.
constexpr Fixed kSlopeBoxMargin = 6 * kFixedOne;
constexpr Fixed kSlopeSpacingLeast = 2 * kFixedOne;
// The slope is read over one map pixel either side; below 0.5 % a green
// reads as flat and shows nothing.
constexpr Fixed kSlopeReach = kFixedOne;
constexpr Fixed kFlatSlope = 164;  // Q15
// The row of dots is 15 times the slope long (1.5 map pixels at 10 %),
// from half a pixel to two.
constexpr int32_t kRowPerSlope = 15;
constexpr Fixed kRowShortest = kFixedOne / 2;
constexpr Fixed kRowLongest = 2 * kFixedOne;
// Steeper is brighter: opacity from 0.45 to full at 4 %.
constexpr int32_t kDotLeastOpacity = 0x3A00;
constexpr Fixed kDotFullSlope = 1311;
constexpr Fixed kDotHeight = 6554;  // 0.2 map pixels, the largest dot
constexpr Fixed kDotLift = 1024;    // over the grass, so the ground it lies on does not hide it
// From 2 pixels far off to 4 near the ball: a near dot must not read as a ball.
constexpr Fixed kDotMinScale = 11000;
constexpr Fixed kDotMaxScale = 22000;
constexpr Fixed kMapDotScale = 6144;
constexpr int32_t kMapSlopeLineColour = static_cast<int32_t>(0xFFFFE040);
// The pin this near with the putter: the ball is on the green or beside it.
constexpr Fixed kSlopeReachOfPin = 40 * kWorldPerYard;

static_assert(Golf::kSlopeDotsPerMark == 3, "the map draws a row as a line and two dots");

Fixed groundDistance(Fixed ax, Fixed az, Fixed bx, Fixed bz) {
  int64_t dx = static_cast<int64_t>(ax) - bx;
  int64_t dz = static_cast<int64_t>(az) - bz;
  return fixedSqrt((dx * dx + dz * dz) >> kFixedShift);
}

}  // namespace

void Golf::buildAids() {
  landingBody = make<Vphob>();
  // Decoded now rather than by the first frame that shows them.
  if (images) {
    for (int32_t image : {golf_images::kLandingRing, golf_images::kAimMarker, golf_images::kSlopeDot}) {
      images->getDecodedImage(image);
    }
  }
  landingRing = make<Vsprite>();
  landingRing->setImage(images, golf_images::kLandingRing);
  int32_t ringWidth = landingRing->getWidth();
  landingRing->setScale(ringWidth > 0 ? kRingWidth / ringWidth : 0);
  landingRing->setMinScale(kRingMinScale);
  landingRing->setMaxScale(kRingMaxScale);
  landingLabel = make<Vsprite>();
  landingLabel->setColour(kLabelColour);
  landingYards = landingLabel->addTextLineWithNumber(String::literal(""), 3);

  meterFullLine = make<Vsprite>();
  meterFullLine->setSize(kMeterWidth + 2 * kMarkOverhang, 1);
  meterFullLine->setPosition(-kMarkOverhang, 0);
  meterFullLine->setColour(kFullLineColour);
  meterTick = make<Vsprite>();
  meterTick->setSize(kMeterWidth + 4 * kMarkOverhang, 2);
  meterTick->setColour(kTickColour);
  meterRange = make<Vtext>(String::literal("000 ft"));

  // The range's words, made once: the meter's "20 ft" and the HUD's "PT 20ft".
  puttRangeTexts = RefArray<String>(shot_aids::kPuttRangeCount);
  puttRangeClubs = RefArray<String>(shot_aids::kPuttRangeCount);
  for (int32_t range = 0; range < shot_aids::kPuttRangeCount; ++range) {
    int32_t feet = (shot_aids::puttRangeRoll(range) + kWorldPerFoot / 2) / kWorldPerFoot;
    Ref<StringBuffer> text = make<StringBuffer>(*String::literal(""));
    text->append(feet);
    text->append(*String::literal(" ft"));
    puttRangeTexts[range] = text->toString();
    Ref<StringBuffer> club = make<StringBuffer>(*String::literal("PT "));
    club->append(feet);
    club->append(*String::literal("ft"));
    puttRangeClubs[range] = club->toString();
  }

  slopeDots = RefArray<Vsprite>(kSlopeMarks * kSlopeDotsPerMark);
  mapSlopeDots = RefArray<Vsprite>(kSlopeMarks * kSlopeDotsPerMark);
  for (int32_t i = 0; i < kSlopeMarks * kSlopeDotsPerMark; ++i) {
    Ref<Vsprite> dot = make<Vsprite>();
    dot->setImage(images, golf_images::kSlopeDot);
    dot->setMinScale(kDotMinScale);
    dot->setMaxScale(kDotMaxScale);
    dot->setTag(kSlopeDotTag);
    slopeDots[i] = dot;
    // On the map a row is a line from its grid point to a dot at its
    // downhill end: dots alone are a pixel or two there.
    Ref<Vsprite> mapMark;
    if (i % kSlopeDotsPerMark == 0) {
      Ref<AimLine> line = make<AimLine>();
      line->setColour(kMapSlopeLineColour);
      mapMark = line;
    } else {
      mapMark = make<Vsprite>();
      mapMark->setImage(images, golf_images::kSlopeDot);
    }
    mapMark->setTag(kSlopeDotTag);
    mapSlopeDots[i] = mapMark;
  }
}

void Golf::toggleAids() {
  aidsHidden = aidsHidden ? 0 : 1;
  aidsLie = -1;  // shown again from scratch
  if (aidsHidden) hideAids();
}

void Golf::stepPuttRange(int32_t delta) {
  if (clubIndex != kPutter) return;
  int32_t range = puttRange + delta;
  if (range < 0 || range >= shot_aids::kPuttRangeCount) return;
  puttRange = range;
  showClubReadout();
}

void Golf::showClubReadout() {
  if (clubIndex == kPutter && puttRange >= 0 && puttRange < shot_aids::kWholePutt) {
    hudClub->setText(puttRangeClubs[puttRange]);
  } else {
    hudClub->setText(String::literal(clubName(clubIndex)->c_str() + 2));
  }
}

Fixed Golf::distanceToPin() {
  return groundDistance(ballSprite->getWorldX(), ballSprite->getWorldZ(), pinSprite->getWorldX(),
                        pinSprite->getWorldZ());
}

void Golf::updateAids() {
  if (!landingBody || !ballSprite || !courseView) return;
  Fixed bx = ballSprite->getWorldX();
  Fixed bz = ballSprite->getWorldZ();
  // A new lie, or the putter newly in hand: the range for the distance to the hole.
  int32_t lie = bx ^ (bz * 31) ^ holeIndex;
  if (lie != aidsLie || clubIndex != aidsClub) {
    if (clubIndex == kPutter && (lie != aidsLie || aidsClub != kPutter)) {
      puttRange = shot_aids::choosePuttRange(distanceToPin());
    }
    showClubReadout();
  }
  if (lie != aidsLie || clubIndex != aidsClub || aimAngle != aidsAim || puttRange != aidsRange) {
    aidsLie = lie;
    aidsClub = clubIndex;
    aidsAim = aimAngle;
    aidsRange = puttRange;
    findLanding();
    placeSlopeMarks();
  }
  if (aidsHidden) return;
  if (landingFound && !landingRing->hasParent()) courseView->addChild(landingRing);
  if (slopeDotsShown > 0 && !slopeDots[0]->hasParent()) {
    for (int32_t i = 0; i < slopeDotsShown; ++i) courseView->addChild(slopeDots[i]);
  }
  // The yards beside the ring, where the last drawing put it.
  if (landingFound && landingRing->right > landingRing->left && courseView->hasParent()) {
    placeLandingLabel();
    if (!landingLabel->hasParent()) appendChild(landingLabel);
  } else {
    landingLabel->removeFromParent();
  }
}

void Golf::placeLandingLabel() {
  const int32_t w = landingLabel->getWidth();
  const int32_t h = landingLabel->getHeight();
  const Vsprite& ring = *landingRing;
  Vsprite& pin = *pinSprite;
  bool pinDrawn = pin.hasParent() && pin.right > pin.left;
  // Right of the ring, else left of it, else under it: the first place on
  // the screen clear of the flag (a shot at the green lands by the pin).
  const int32_t places[3][2] = {{ring.right + kLabelGap, ring.bottom - h},
                                {ring.left - kLabelGap - w, ring.bottom - h},
                                {(ring.left + ring.right - w) / 2, ring.bottom + kLabelGap}};
  for (const auto& p : places) {
    bool onScreen = p[0] >= 0 && p[0] + w <= getWidth() && p[1] >= 0 && p[1] + h <= getHeight();
    bool clear = !pinDrawn || p[0] >= pin.right || p[0] + w <= pin.left || p[1] >= pin.bottom || p[1] + h <= pin.top;
    if (onScreen && clear) {
      landingLabel->setPosition(p[0], p[1]);
      return;
    }
  }
  landingLabel->setPosition(places[0][0], places[0][1]);
}

void Golf::hideAids() {
  if (landingRing) landingRing->removeFromParent();
  if (landingLabel) landingLabel->removeFromParent();
  for (int32_t i = 0; i < slopeDots.length; ++i) {
    slopeDots[i]->removeFromParent();
    mapSlopeDots[i]->removeFromParent();
  }
}

void Golf::findLanding() {
  landingFound = false;
  if (aidsHidden) {
    hideAids();
    return;
  }
  // The ball's body as the strike will find it: the contact of its last
  // rest goes into the launch's first step.
  Vphob& body = *landingBody;
  Vphob& ball = *ballBody;
  body.setTerrain(course);
  body.onGround = ball.onGround;
  body.heightAboveGround = ball.heightAboveGround;
  body.normal->set(ball.normal);
  body.frictionDirection->set(ball.frictionDirection);
  body.friction = ball.friction;
  body.bounce = ball.bounce;
  body.wind->x = 0;
  body.wind->y = 0;
  body.wind->z = 0;
  int32_t d = shot_aids::launchDistance(clubIndex, shot_aids::kFullStraightSwing, puttRange);
  shot_aids::LaunchSpeed speed = shot_aids::launchSpeed(clubIndex, d);
  body.setPosition(ballSprite->getWorldX(), ballSprite->getWorldY(), ballSprite->getWorldZ());
  body.setVelocity(fixedMul(fixedSin(aimAngle), speed.horizontal), speed.vertical,
                   fixedMul(-fixedCos(aimAngle), speed.horizontal));
  body.rolled = clubLaunchAngle(clubIndex) == 0;
  shot_aids::Landing landing;
  landingFound = shot_aids::runToLanding(body, landing);
  if (!landingFound) {
    landingRing->removeFromParent();
    landingLabel->removeFromParent();
    return;
  }
  landingX = landing.x;
  landingZ = landing.z;
  // Stood at its near edge, half its width back toward the ball.
  Fixed run = groundDistance(ballSprite->getWorldX(), ballSprite->getWorldZ(), landing.x, landing.z);
  Fixed back = run > kRingWidth / 2 ? kRingWidth / 2 : run;
  Fixed nx = landing.x - fixedMul(back, fixedSin(aimAngle));
  Fixed nz = landing.z + fixedMul(back, fixedCos(aimAngle));
  landingRing->setWorldPosition(nx, course->heightAt(nx, nz), nz);
  if (clubIndex == kPutter && run < kFeetLimit) {
    landingYards->setNumber(run / kWorldPerFoot);
  } else {
    landingYards->setNumber(run / kWorldPerYard);
  }
}

void Golf::placeMeterMarks() {
  meterFullLine->removeFromParent();
  meterTick->removeFromParent();
  meterRange->removeFromParent();
  if (clubIndex == kPutter) {
    // The range is the putter's own, shown whether or not the aids are.
    meterRange->setText(puttRangeTexts[puttRange]);
    meterRange->setPosition(kMeterWidth - meterRange->getWidth(), -meterRange->getHeight() - 2);
    powerMeter->appendChild(meterRange);
  }
  if (aidsHidden) return;
  powerMeter->appendChild(meterFullLine);
  // The distance to the aim point; the putter's to the hole.
  Fixed distance = clubIndex == kPutter ? distanceToPin() : aimPointDistance;
  int32_t tick = shot_aids::tickPower(clubIndex, distance, puttRange);
  if (tick < 0) return;
  meterTick->setPosition(-2 * kMarkOverhang, kMeterHeight - (tick >> 16) - 1);
  powerMeter->appendChild(meterTick);
}

void Golf::placeSlopeMarks() {
  for (int32_t i = 0; i < slopeDotsShown; ++i) {
    slopeDots[i]->removeFromParent();
    mapSlopeDots[i]->removeFromParent();
  }
  slopeDotsShown = 0;
  if (aidsHidden || clubIndex != kPutter || distanceToPin() > kSlopeReachOfPin) return;
  Fixed bx = ballSprite->getWorldX();
  Fixed bz = ballSprite->getWorldZ();
  Fixed px = pinSprite->getWorldX();
  Fixed pz = pinSprite->getWorldZ();
  Fixed left = (bx < px ? bx : px) - kSlopeBoxMargin;
  Fixed top = (bz < pz ? bz : pz) - kSlopeBoxMargin;
  Fixed across = (bx > px ? bx : px) + kSlopeBoxMargin - left;
  Fixed down = (bz > pz ? bz : pz) + kSlopeBoxMargin - top;
  // The widest spacing the grid needs to keep within its marks.
  Fixed spacing = kSlopeSpacingLeast;
  while ((across / spacing + 1) * (down / spacing + 1) > kSlopeMarks) spacing += kFixedOne;
  VpolyTerrain& ground = *course;
  int32_t marks = 0;
  for (Fixed z = top; z <= top + down && marks < kSlopeMarks; z += spacing) {
    for (Fixed x = left; x <= left + across && marks < kSlopeMarks; x += spacing) {
      if (ground.surfaceAt(x, z) != kSurfacePuttingGreen) continue;
      // Uphill is where the heights grow: the marks run the other way.
      Fixed gx = ground.heightAt(x + kSlopeReach, z) - ground.heightAt(x - kSlopeReach, z);
      Fixed gz = ground.heightAt(x, z + kSlopeReach) - ground.heightAt(x, z - kSlopeReach);
      int64_t g2 = static_cast<int64_t>(gx) * gx + static_cast<int64_t>(gz) * gz;
      Fixed g = fixedSqrt(g2 >> kFixedShift);  // two pixels' rise, world units
      Fixed slope = g / 2;                      // Q15 rise per unit run
      if (slope < kFlatSlope) continue;
      Fixed length = slope * kRowPerSlope;
      if (length < kRowShortest) length = kRowShortest;
      if (length > kRowLongest) length = kRowLongest;
      // Unit downhill direction (Q15), from the gradient's two parts.
      Fixed ux = static_cast<Fixed>(-(static_cast<int64_t>(gx) << kFixedShift) / g);
      Fixed uz = static_cast<Fixed>(-(static_cast<int64_t>(gz) << kFixedShift) / g);
      int32_t opacity = kDotLeastOpacity +
                        static_cast<int32_t>(static_cast<int64_t>(kFixedOne - kDotLeastOpacity) *
                                             (slope < kDotFullSlope ? slope : kDotFullSlope) / kDotFullSlope);
      for (int32_t k = 0; k < kSlopeDotsPerMark; ++k) {
        // The tail on the grid point, the head (the largest dot) downhill.
        Fixed along = length * k / (kSlopeDotsPerMark - 1);
        Fixed dx = x + fixedMul(ux, along);
        Fixed dz = z + fixedMul(uz, along);
        Fixed size = kDotHeight * (k + 2) / (kSlopeDotsPerMark + 1);
        Vsprite& dot = *slopeDots[marks * kSlopeDotsPerMark + k];
        int32_t h = dot.getHeight();
        dot.setScale(h > 0 ? size / h : 0);
        dot.setOpacity(opacity);
        dot.setWorldPosition(dx, ground.heightAt(dx, dz) + kDotLift, dz);
      }
      // The map's row, three times as long as the view's so that it reads
      // at a map's few pixels a yard: the line and a dot at its downhill end
      // (the middle sprite stays unscaled, and is not drawn).
      Fixed mapLength = 3 * length;
      Fixed endX = x + fixedMul(ux, mapLength);
      Fixed endZ = z + fixedMul(uz, mapLength);
      static_cast<AimLine&>(*mapSlopeDots[marks * kSlopeDotsPerMark]).placeBetween(x, z, endX, endZ);
      Vsprite& tailDot = *mapSlopeDots[marks * kSlopeDotsPerMark + 1];
      tailDot.setPositionFixed(x, z);
      tailDot.setScale(0);
      Vsprite& headDot = *mapSlopeDots[marks * kSlopeDotsPerMark + 2];
      headDot.setPositionFixed(endX, endZ);
      headDot.setScale(kMapDotScale);
      headDot.setOpacity(opacity);
      ++marks;
    }
  }
  slopeDotsShown = marks * kSlopeDotsPerMark;
}

void Golf::showMapSlopeMarks() {
  if (aidsHidden) return;
  for (int32_t i = 0; i < slopeDotsShown; ++i) {
    mapSlopeDots[i]->removeFromParent();
    mapView->appendChild(mapSlopeDots[i]);
  }
}
