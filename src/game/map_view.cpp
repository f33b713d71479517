// map_view.cpp -- the overhead map: opened from the aiming screen, fitted to ball and pin, panned, zoomed and left.
#include "game/golf.h"
#include "game/measured_clubs.h"

namespace {
// A margin of 32 map pixels round ball and pin.
constexpr Fixed kFitMargin = 0x100000;
// At most 2 screen pixels per map pixel when fitted.
constexpr Fixed kMaxFitScale = 0x10000;
constexpr Fixed kPanStep = Golf::kMapPanStep;
constexpr Fixed kZoomInLimit = 0x40000;
constexpr Fixed kZoomOutLimit = 0x1000;
constexpr Fixed kZoomIn = Golf::kMapZoomIn;
constexpr Fixed kZoomOut = Golf::kMapZoomOut;
constexpr int32_t kMapSideShift = 9;  // 512 map pixels

// Keeps one axis of the map on the screen of size screenFixed (Q15 pixels):
// a map as wide as the screen or wider covers it edge to edge; a narrower
// one (2.0 at most fills 1024 pixels, less than the largest screens) is
// centred wherever it was.
Fixed clampAxis(Fixed pos, Fixed side, Fixed screenFixed) {
  if (side < screenFixed) return (screenFixed - side) >> 1;
  if (pos > 0) return 0;
  if (pos + side < screenFixed) return screenFixed - side;
  return pos;
}

// The same down the screen, where the key help and the HUD cover the top
// clearTop pixels: a map that fits below them is centred there; a taller
// one reaches from no lower than the panels' foot (so that its top rows
// can always be brought out from under them) to the screen's bottom edge.
// With no panels this is the rule across.
Fixed clampDown(Fixed pos, Fixed side, Fixed screenFixed, Fixed clearTopFixed) {
  Fixed room = screenFixed - clearTopFixed;
  if (side <= room) return clearTopFixed + ((room - side) >> 1);
  if (pos > clearTopFixed) return clearTopFixed;
  if (pos + side < screenFixed) return screenFixed - side;
  return pos;
}

// The fit shrinks the map by 7/8 at a time until ball and pin show clear of
// the panels, but never below 1/32 (16 screen pixels for the whole map).
constexpr Fixed kFitShrink = 28672;
constexpr Fixed kLeastFitScale = 0x400;
// Screen pixels kept free round a marker, so that none touches a panel or the edge.
constexpr int32_t kMarkerClearance = 2;

// Where a map marker is drawn with the map at (mapX, mapY) and scale s
// (Q15): the sprite's own rule of bounds, worked out before any layout.
struct Box {
  int32_t l, t, r, b;
};
Box markerBox(Vsprite& marker, Fixed mapX, Fixed mapY, Fixed s) {
  Fixed ds = fixedMul(marker.getScale(), s);
  if (ds < marker.minScale) ds = marker.minScale;
  if (ds > marker.maxScale) ds = marker.maxScale;
  int64_t x = mapX + static_cast<int64_t>(fixedMul(marker.getX(), s)) - static_cast<int64_t>(marker.anchorX) * ds;
  int64_t y = mapY + static_cast<int64_t>(fixedMul(marker.getY(), s)) - static_cast<int64_t>(marker.anchorY) * ds;
  return {static_cast<int32_t>(x >> kFixedShift), static_cast<int32_t>(y >> kFixedShift),
          static_cast<int32_t>((x + static_cast<int64_t>(marker.getWidth()) * ds + kFixedFraction) >> kFixedShift),
          static_cast<int32_t>((y + static_cast<int64_t>(marker.getHeight()) * ds + kFixedFraction) >> kFixedShift)};
}
}  // namespace

void Golf::openMap(int32_t newState) {
  state = newState;
  mapBall->setPositionFixed(ballSprite->getWorldX(), ballSprite->getWorldZ());
  courseView->removeFromParent();
  // Round a map smaller than the screen the game's own fill shows, not the
  // course view's last picture.
  setColour(kMapBackdrop);
  addChild(mapView);
  if (newState == StateMapView) {
    showAimLine();
    showMapSlopeMarks();
  }
  fitMapToBallAndPin();
  if (!overlaysHidden && newState == StateMapView) {
    mapHelp->selectByTag(kKeyMenu);
    showPanel(mapHelp);
  }
  waitFrame(0);
}

void Golf::showAimLine() {
  // The measured carry of a full swing on flat ground with no wind (the
  // putter's: its full roll on a flat green): slopes, the wind, the power
  // and the bounces make the real shot differ, and the help says so.
  constexpr int32_t kClubsMeasured = static_cast<int32_t>(sizeof kMeasuredCarry / sizeof kMeasuredCarry[0]);
  if (clubIndex < 0 || clubIndex >= kClubsMeasured) return;
  if (!aimLine) aimLine = make<AimLine>();
  Fixed carry = kMeasuredCarry[clubIndex];
  Fixed bx = ballSprite->getWorldX();
  Fixed bz = ballSprite->getWorldZ();
  if (!aidsHidden && landingFound) {
    // With the aids shown it ends where the landing mark stands, on the real ground.
    aimLine->placeBetween(bx, bz, landingX, landingZ);
  } else {
    aimLine->placeBetween(bx, bz, bx + fixedMul(carry, fixedSin(aimAngle)), bz - fixedMul(carry, fixedCos(aimAngle)));
  }
  aimLine->removeFromParent();
  mapView->appendChild(aimLine);
}

int32_t Golf::mapClearTop() {
  // The interactive map shows its key help and the HUD at the top; the map
  // that follows a ball shows neither.
  if (overlaysHidden || state != StateMapView) return 0;
  int32_t helpBottom = kPanelTop + mapHelp->getHeight();
  int32_t hudBottom = kPanelTop + hudPanel->getHeight();
  return (helpBottom > hudBottom ? helpBottom : hudBottom) + kPanelTop;
}

bool Golf::mapMarkersClear(int32_t clearTop) {
  Fixed mapX = mapView->getX();
  Fixed mapY = mapView->getY();
  Fixed s = mapView->getScale();
  for (Vsprite* m = mapView->firstChild.get(); m; m = m->nextSibling.get()) {
    // The ball's marker and the flag; the shadow keeps the place of the last
    // flight, the line may run off the map.
    if (m == course.get() || m == aimLine.get() || m == mapShadow.get() || !m->imageLibrary ||
        m->getTag() == kSlopeDotTag)
      continue;
    Box box = markerBox(*m, mapX, mapY, s);
    if (box.l < kMarkerClearance || box.r > width - kMarkerClearance || box.t < clearTop + kMarkerClearance ||
        box.b > height - kMarkerClearance)
      return false;
  }
  return true;
}

void Golf::fitMapToBallAndPin() {
  Fixed bx = ballSprite->getWorldX();
  Fixed bz = ballSprite->getWorldZ();
  Fixed px = pinSprite->getWorldX();
  Fixed pz = pinSprite->getWorldZ();
  Fixed left = (bx < px ? bx : px) - kFitMargin;
  Fixed right = (bx > px ? bx : px) + kFitMargin;
  Fixed top = (bz < pz ? bz : pz) - kFitMargin;
  Fixed bottom = (bz > pz ? bz : pz) + kFitMargin;
  Fixed extentX = right - left;
  Fixed extentZ = bottom - top;
  // The box goes in the part of the screen below the panels, and it fits
  // both ways: the scale of the tighter side. The margins keep both
  // extents at least 64 map pixels: no division by 0.
  int32_t clearTop = mapClearTop();
  int32_t clearHeight = height - clearTop > 1 ? height - clearTop : 1;
  Fixed sx = (width << kFixedShift) / (extentX >> kFixedShift);
  Fixed sz = (clearHeight << kFixedShift) / (extentZ >> kFixedShift);
  Fixed fitted = sx < sz ? sx : sz;
  if (fitted > kMaxFitScale) fitted = kMaxFitScale;
  // The smallest zoom (the map spanning the larger screen side) first, as
  // long as ball and pin show at it; else the fitted scale, and smaller
  // until the markers clear the panels (a large screen at 2.0 at most
  // cannot hold a long hole, and a small one has little room below the help).
  Fixed least = minZoom.load(std::memory_order_relaxed);
  Fixed s = fitted > least ? fitted : least;
  Fixed cx = (left + right) >> 1;
  Fixed cz = (top + bottom) >> 1;
  int32_t centreY = clearTop + clearHeight / 2;
  for (;;) {
    mapView->setScale(s);
    mapView->setPosition(width / 2 - (fixedMul(cx, s) >> kFixedShift), centreY - (fixedMul(cz, s) >> kFixedShift));
    clampMapPosition();
    if (mapMarkersClear(clearTop)) break;
    Fixed next = s > fitted ? fitted : fixedMul(s, kFitShrink);
    if (next < kLeastFitScale) break;
    s = next;
  }
}

void Golf::clampMapPosition() {
  Fixed side = mapView->getScale() << kMapSideShift;
  mapView->setPositionFixed(clampAxis(mapView->getX(), side, width << kFixedShift),
                            clampDown(mapView->getY(), side, height << kFixedShift, mapClearTop() << kFixedShift));
}

void Golf::zoomMap(Fixed factor) {
  // About the map point in the middle of the space below the panels, which
  // the fit centred ball and pin on (or where the player has since looked):
  // that point stays where it is on the screen.
  Fixed s = mapView->getScale();
  Fixed scaled = fixedMul(s, factor);
  // Zooming out stops at the smallest zoom, unless the fit already went
  // below it to show ball and pin: then it goes on out (to the key's own
  // limit), and never jumps in to the smallest zoom instead.
  Fixed least = minZoom.load(std::memory_order_relaxed);
  if (scaled < least && s >= least) scaled = least;
  int32_t clearTop = mapClearTop();
  int64_t focusX = static_cast<int64_t>(width / 2) << kFixedShift;
  int64_t focusY = static_cast<int64_t>(clearTop + (height - clearTop) / 2) << kFixedShift;
  int64_t x = focusX - (focusX - mapView->getX()) * scaled / s;
  int64_t y = focusY - (focusY - mapView->getY()) * scaled / s;
  mapView->setScale(scaled);
  mapView->setPositionFixed(static_cast<Fixed>(x), static_cast<Fixed>(y));
  clampMapPosition();
}

void Golf::mapViewStep() {
  updateWind();
  for (;;) {
    int32_t code = nextKey();
    if (!overlaysHidden) {
      if (!mapHelp->hasParent()) {
        mapHelp->selectByTag(kKeyMenu);
        showPanel(mapHelp);
      }
      code = menuKey(mapHelp, code);
      if (code == kKeyMenu) {
        hidePanel(mapHelp);
      } else if (code == kKeySecondSoft || code == kKeyHelpToggle) {
        overlaysHidden = 1;
        hidePanel(mapHelp);
        code = kKeyNone;
      }
    }
    if (code == kKeyNone) return;
    Fixed s = mapView->getScale();
    switch (code) {
      case kKeyLeft:
      case kKeypadLeft:
        mapView->moveBy(kPanStep, 0);
        clampMapPosition();
        break;
      case kKeyRight:
      case kKeypadRight:
        mapView->moveBy(-kPanStep, 0);
        clampMapPosition();
        break;
      case kKeyUp:
      case kKeypadUp:
        mapView->moveBy(0, kPanStep);
        clampMapPosition();
        break;
      case kKeyDown:
      case kKeypadDown:
        mapView->moveBy(0, -kPanStep);
        clampMapPosition();
        break;
      case kKeyZoomIn:
        if (s < kZoomInLimit) zoomMap(kZoomIn);
        break;
      case kKeyZoomOut:
        if (s > kZoomOutLimit) zoomMap(kZoomOut);
        break;
      case kKeySecondSoft:
      case kKeyHelpToggle:
        overlaysHidden = 0;
        showPanel(mapHelp);
        break;
      default:
        state = StateAiming;
        leaveMap();
        return;
    }
  }
}

void Golf::closeMap() {
  hidePanel(mapHelp);
  if (aimLine) aimLine->removeFromParent();
  for (int32_t i = 0; i < slopeDotsShown; ++i) mapSlopeDots[i]->removeFromParent();
  mapView->removeFromParent();
  setColour(0);
}

void Golf::leaveMap() {
  // The "Out of bounds" message is read on the map and goes with it.
  if (messageText) {
    messageText->removeFromParent();
    messageText = nullptr;
  }
  closeMap();
  addChild(courseView);
  wipeLeftToRight();
  // Back on the aiming screen the action key swings, whatever line of the
  // help was lit when the map was opened ("7 Above").
  if (!overlaysHidden) {
    aimHelp->selectByTag(kKeypadAction);
    showPanel(aimHelp);
  }
  flushKeys();
}
