// map_view_test.cpp -- the overhead map: fitting to ball and pin, keeping it on the screen, zoom limits, the keys and leaving it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

using game_fixture::GameOnHole;

class MapView : public GameOnHole {
 protected:
  // '7' on the aiming screen, as the player opens the map.
  void openFromAiming() {
    press(kKeyMap);
    game->aimingStep();
    ASSERT_EQ(game->state, StateMapView);
  }
  // One map frame with the key queued.
  void key(int32_t code) {
    press(code);
    game->mapViewStep();
  }
  // The screen pixel of a map-pixel position with the map as it lies.
  int32_t screenX(int32_t mapPixel) {
    return static_cast<int32_t>((game->mapView->getX() + static_cast<int64_t>(mapPixel) * game->mapView->getScale()) >> 15);
  }
  int32_t screenY(int32_t mapPixel) {
    return static_cast<int32_t>((game->mapView->getY() + static_cast<int64_t>(mapPixel) * game->mapView->getScale()) >> 15);
  }
};

// After a render: true when the laid-out sprite lies on the screen and
// meets neither the HUD nor the key help.
bool clearOfPanels(Golf& g, Vsprite& marker, std::string* why) {
  g.render();
  if (marker.left < 0 || marker.top < 0 || marker.right > g.getWidth() || marker.bottom > g.getHeight()) {
    *why = "off the screen";
    return false;
  }
  for (Vsprite* panel : {static_cast<Vsprite*>(g.hudPanel.get()), static_cast<Vsprite*>(g.mapHelp.get())}) {
    if (!panel->hasParent()) continue;
    if (marker.left < panel->right && panel->left < marker.right && marker.top < panel->bottom &&
        panel->top < marker.bottom) {
      *why = "under a panel";
      return false;
    }
  }
  return true;
}

// The flag on the map: the marker at the pin's place.
Vsprite* mapFlag(Golf& g) {
  for (Vsprite* m = g.mapView->firstChild.get(); m; m = m->nextSibling.get()) {
    if (m != g.mapBall.get() && m != g.mapShadow.get() && m->imageLibrary && m->getX() == g.pinSprite->getWorldX() &&
        m->getY() == g.pinSprite->getWorldZ())
      return m;
  }
  return nullptr;
}

TEST_F(MapView, FittedToBallAndPinWithin64PixelsAtMostTwoToOneAndBothClearOfThePanels) {
  startGame("map-fit");
  Golf& g = *game;
  Fixed pinX = g.pinSprite->getWorldX();
  Fixed pinZ = g.pinSprite->getWorldZ();
  struct Case {
    const char* what;
    Fixed ballX, ballZ;
    bool minZoomShowsBoth;  // the map filling the screen shows both clear of the panels
  };
  const Case cases[] = {
      {"ball on the pin", pinX, pinZ, true},
      {"ball 5 pixels beside the pin", pinX + (5 << 15), pinZ, true},
      {"ball on the tee", g.ballSprite->getWorldX(), g.ballSprite->getWorldZ(), false},
  };
  for (const Case& c : cases) {
    g.ballSprite->setWorldPosition(c.ballX, g.ballSprite->getWorldY(), c.ballZ);
    openFromAiming();
    Fixed s = g.mapView->getScale();
    if (c.minZoomShowsBoth) {
      EXPECT_GE(s, g.minZoom.load()) << c.what;
    }
    EXPECT_LE(s, 0x10000) << c.what << ": the 64-pixel box alone would ask for more than 2.0";
    std::string why;
    EXPECT_TRUE(clearOfPanels(g, *g.mapBall, &why)) << c.what << ": the ball is " << why;
    Vsprite* flag = mapFlag(g);
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(clearOfPanels(g, *flag, &why)) << c.what << ": the flag is " << why;
    EXPECT_EQ(g.mapBall->getX(), c.ballX) << "the marker goes to the ball";
    key(kKeyMenu);
    ASSERT_EQ(g.state, StateAiming);
  }
  // Close together the cap decides: the box is 64 pixels, 320 / 64 = 5.0.
  g.ballSprite->setWorldPosition(pinX, g.ballSprite->getWorldY(), pinZ);
  openFromAiming();
  EXPECT_EQ(g.mapView->getScale(), 0x10000);
}

TEST_F(MapView, ClampingCoversTheScreenAndCentresAMapNarrowerThanIt) {
  startGame("map-clamp");  // 240 x 320
  Golf& g = *game;
  struct Case {
    const char* what;
    Fixed scale;
    int32_t x, y;            // whole pixels, before
    int32_t clampX, clampY;  // after
  };
  const Case cases[] = {
      {"inside: unchanged", 0x10000, -300, -500, -300, -500},
      {"left and top edges inside the screen", 0x10000, 10, 40, 0, 0},
      {"right and bottom edges inside the screen", 0x10000, -1000, -900, 240 - 1024, 320 - 1024},
      {"as wide as the screen, not as tall", 240 * 64, 30, -80, 0, 40},
      // 128 pixels square: centred wherever it was, off the left edge too.
      {"narrower, off the left", 0x2000, -50, 300, 56, 96},
      {"narrower, against the right", 0x2000, 112, -20, 56, 96},
      {"narrower, inside", 0x2000, 3, 5, 56, 96},
  };
  for (const Case& c : cases) {
    g.mapView->setScale(c.scale);
    g.mapView->setPosition(c.x, c.y);
    g.clampMapPosition();
    EXPECT_EQ(g.mapView->getX(), c.clampX << 15) << c.what;
    EXPECT_EQ(g.mapView->getY(), c.clampY << 15) << c.what;
  }
}

TEST_F(MapView, WithTheKeyHelpShownTheMapKeepsOutFromUnderThePanels) {
  startGame("map-clamp-panels");  // 240 x 320
  Golf& g = *game;
  openFromAiming();
  const int32_t foot = 2 + std::max(g.mapHelp->getHeight(), g.hudPanel->getHeight()) + 2;
  const int32_t room = 320 - foot;
  struct Case {
    const char* what;
    Fixed scale;
    int32_t y, clampY;  // whole pixels, before and after
  };
  ASSERT_GT(foot, 32);
  ASSERT_LT(foot, 320 - 128);
  const Case cases[] = {
      {"taller than the screen, its top dragged down: no lower than the panels' foot", 0x10000, 200, foot},
      {"taller than the screen, its bottom above the screen's: down to it", 0x10000, -900, 320 - 1024},
      {"taller than the screen, between the two: unchanged", 0x10000, -300, -300},
      // 0x4800: 288 pixels, taller than the room below the panels, not than the screen.
      {"taller than the room, its top dragged down: at the panels' foot", 0x4800, 200, foot},
      {"taller than the room, its bottom above the screen's: down to it", 0x4800, 10, 320 - 288},
      // 0x2000: 128 pixels, within the room.
      {"within the room: centred in it", 0x2000, -50, foot + (room - 128) / 2},
      {"within the room, wherever it was", 0x2000, 300, foot + (room - 128) / 2},
  };
  for (const Case& c : cases) {
    g.mapView->setScale(c.scale);
    g.mapView->setPosition(0, c.y);
    g.clampMapPosition();
    EXPECT_EQ(g.mapView->getY() >> 15, c.clampY) << c.what;
  }
}

TEST_F(MapView, ZoomingInStopsPastEightOutStopsAtAnEighthAndNeverBelowMinZoom) {
  startGame("map-zoom");
  Golf& g = *game;
  openFromAiming();
  Fixed before = 0;
  for (int i = 0; i < 20; ++i) {
    before = g.mapView->getScale();
    key(kKeyZoomIn);
  }
  Fixed top = g.mapView->getScale();
  EXPECT_EQ(top, before) << "no more zooming in";
  EXPECT_GE(top, 0x40000) << "offered until 8.0";
  EXPECT_LT(top, 0x60000) << "the last step from under 8.0 stays under 12.0";

  struct Case {
    int32_t minZoom;
  };
  // 20480 is the 240 x 320 screen's own; with no floor the 0.125 limit decides.
  for (const Case& c : {Case{320 * 64}, Case{0}}) {
    g.minZoom = c.minZoom;
    for (int i = 0; i < 40; ++i) key(kKeyZoomOut);
    Fixed bottom = g.mapView->getScale();
    if (c.minZoom > 0x1000) {
      EXPECT_EQ(bottom, c.minZoom) << "zooming out stops at the scale that fills the screen";
    } else {
      EXPECT_LE(bottom, 0x1000) << "zooming out is offered while above 0.125";
      EXPECT_GT(bottom, 0x1000 * 2 / 3) << "and stops at the first step below it";
    }
    key(kKeyZoomIn);
    EXPECT_GT(g.mapView->getScale(), bottom) << "and zooming in again works";
  }
}

TEST_F(MapView, ZoomKeepsTheMapPointInTheMiddleOfTheSpaceBelowThePanels) {
  startGame("map-zoom-centre");
  Golf& g = *game;
  openFromAiming();
  // The middle of the screen below the key help and the HUD, where the fit
  // puts the middle of ball and pin.
  int32_t clearTop = 2 + std::max(g.mapHelp->getHeight(), g.hudPanel->getHeight()) + 2;
  int64_t focusX = static_cast<int64_t>(g.getWidth() / 2) << 15;
  int64_t focusY = static_cast<int64_t>(clearTop + (g.getHeight() - clearTop) / 2) << 15;
  auto mapPointAt = [&](int64_t screen, Fixed mapPos) { return (screen - mapPos) * 32768 / g.mapView->getScale(); };
  // 2.0 with map pixel (256, 256) at that point: far from every edge.
  g.mapView->setScale(0x10000);
  g.mapView->setPositionFixed(static_cast<Fixed>(focusX - (512 << 15)), static_cast<Fixed>(focusY - (512 << 15)));
  ASSERT_EQ(mapPointAt(focusX, g.mapView->getX()), 256 << 15);
  ASSERT_EQ(mapPointAt(focusY, g.mapView->getY()), 256 << 15);
  for (Fixed factor : {0xC000, 21845, 21845, 0xC000}) {
    g.zoomMap(factor);
    EXPECT_NEAR(static_cast<double>(mapPointAt(focusX, g.mapView->getX())), 256.0 * 32768, 32768.0)
        << "at scale " << g.mapView->getScale();
    EXPECT_NEAR(static_cast<double>(mapPointAt(focusY, g.mapView->getY())), 256.0 * 32768, 32768.0)
        << "at scale " << g.mapView->getScale() << ": not the screen's middle, "
        << (g.getHeight() / 2 - clearTop) << " pixels above";
  }
  // A fit below the smallest zoom (to show ball and pin): zooming out goes
  // on out from there rather than jumping in to the smallest zoom.
  g.minZoom = 0x8000;
  g.mapView->setScale(0x4000);
  g.zoomMap(21845);
  EXPECT_EQ(g.mapView->getScale(), fixedMul(0x4000, 21845));
  // From above the smallest zoom it still stops there.
  g.mapView->setScale(0x9000);
  g.zoomMap(21845);
  EXPECT_EQ(g.mapView->getScale(), 0x8000);
}

TEST_F(MapView, KeysPanHideTheHelpAndLeaveWhichDropsTheMessage) {
  startGame("map-keys");
  Golf& g = *game;
  // An out-of-bounds ball leaves its message over the map.
  g.messageText = make<Vtext>(String::literal("Out of bounds"));
  g.addCentred(g.messageText);
  openFromAiming();
  ASSERT_TRUE(g.mapHelp->hasParent());
  g.mapView->setScale(0x10000);
  g.mapView->setPosition(-400, -400);
  key(kKeypadLeft);
  EXPECT_EQ(g.mapView->getX(), (-400 + 32) << 15) << "4 pans 32 pixels, the view moving left";
  key(kKeypadDown);
  EXPECT_EQ(g.mapView->getY(), (-400 - 32) << 15);
  key(kKeyUp);
  EXPECT_EQ(g.mapView->getY(), (-400 - 32) << 15) << "with the help shown Up moves its highlight";
  key(kKeyHelpToggle);
  EXPECT_EQ(g.overlaysHidden, 1);
  EXPECT_FALSE(g.mapHelp->hasParent());
  EXPECT_FALSE(g.hudPanel->hasParent());
  key(kKeyUp);
  EXPECT_EQ(g.mapView->getY(), -400 << 15) << "with the help hidden Up pans";
  EXPECT_EQ(g.state, StateMapView);
  EXPECT_TRUE(g.messageText && g.messageText->hasParent()) << "the message stays while the map is looked at";
  key(kKeyAction);
  EXPECT_EQ(g.state, StateAiming) << "Action leaves the map once the help is hidden";
  EXPECT_EQ(g.messageText.get(), nullptr);
  for (Vsprite* s = g.firstChild.get(); s; s = s->nextSibling.get()) {
    if (Vtext* t = dynamic_cast<Vtext*>(s)) {
      EXPECT_STRNE(t->getText()->c_str(), "Out of bounds");
    }
  }
  EXPECT_TRUE(g.courseView->hasParent());
  EXPECT_FALSE(g.mapView->hasParent());
  EXPECT_FALSE(g.aimHelp->hasParent()) << "the help stays hidden on the aiming screen";
}

}  // namespace
