// hud.cpp -- the heads-up display: hole, par and stroke, distance to go, club and wind with its arrow.
#include "course/vpolyn.h"
#include "course/vswf.h"
#include "game/golf.h"

namespace {
// One yard is one map pixel; a foot a third of one.
constexpr Fixed kWorldPerYard = 32766;
constexpr Fixed kWorldPerFoot = 10922;
// The putter's readout turns to yards at 100 feet.
constexpr Fixed kFeetLimit = 1092200;
constexpr int32_t kArrowSide = 24;
// The arrow's angle before the first wind update: that update draws it
// unless its first direction step happens to be this one.
constexpr int32_t kArrowFirstAngle = 0x4000;
}  // namespace

void Golf::buildHud(bool smallFont) {
  hudPanel = make<Vsprite>();
  hudPanel->setPosition(2, 2);
  hudPanel->setColour(kPanelColour);
  // Placeholders that size the panel; the readouts overwrite them.
  hudHole = hudPanel->addTextLineWithNumber(String::literal("Hole "), 2);
  hudPar = hudPanel->addTextLineWithNumber(String::literal("Par 3 -"), 2);
  hudYards = hudPanel->addTextLineWithNumber(String::literal("Yards "), 3);
  hudClub = hudPanel->addTextLine(String::literal("PT-100"));
  hudWind = hudPanel->addTextLineWithNumber(String::literal("Wind "), 2);

  windArrow = make<Vpolyn>();
  windArrow->drawnAngle = kArrowFirstAngle;
  arrowLoader = make<Vswf>();
  arrowLoader->keepsFile = true;  // rebuilt at every new angle, from memory
  windArrow->setSize(kArrowSide, kArrowSide);
  // Beside the wind number, raised a little more over the small font's shorter line.
  windArrow->setPositionFixed(hudWind->getX() + (hudWind->getWidth() - 10) * kFixedOne,
                              hudWind->getY() - (smallFont ? 8 : 6) * kFixedOne);
  hudPanel->appendChild(windArrow);
  updateWind();
}

void Golf::showDistance(Fixed distance) {
  if (clubIndex == kPutter && distance < kFeetLimit) {
    hudYards->setText(String::literal("Feet "));
    hudYards->setNumber(distance / kWorldPerFoot);
  } else {
    hudYards->setText(String::literal("Yards "));
    hudYards->setNumber(distance / kWorldPerYard);
  }
}
