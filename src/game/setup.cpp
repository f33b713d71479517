// setup.cpp -- the game's one-time set-up (options, font, every panel) and the menu state with its first loading screen.
#include "engine/vfont.h"
#include "game/course_tables.h"
#include "game/golf.h"
#include "game/saved_game.h"
#include "runtime/device.h"
#include "runtime/integers.h"

#include <initializer_list>

namespace {
// Power meter: four 24 x 25 segments stacked into a 24 x 100 column that
// darkens downward; the moving bar goes in front of them.
constexpr int32_t kMeterWidth = 24;
constexpr int32_t kSegmentHeight = 25;
constexpr int32_t kSegmentColours[] = {
    static_cast<int32_t>(0x80E0E0E0), static_cast<int32_t>(0x80A0A0A0),
    static_cast<int32_t>(0x80606060), static_cast<int32_t>(0x80202020)};
// The loading screen stays up at least this long.
constexpr int32_t kLoadingScreenMs = 1000;
// The menu is centred between the title picture and this far above the bottom.
constexpr int32_t kMenuBottomMargin = 8;

void addItems(Vmenu& menu, std::initializer_list<const char*> items) {
  for (const char* item : items) menu.addItem(String::literal(item));
}
}  // namespace

void Golf::setup() {
  Vsprite::stackMargin = 2;
  Vtext::defaultTextColour = static_cast<int32_t>(0xFFFFFFFF);
  Vmenu::pocketPcPlatform = display && display->platformName()->equals(String::literal("PocketPC"));

  if (display && display->readFile(String::literal(saved_game::kFileName), settings)) {
    int32_t flags = settingsWord(saved_game::kFlagsWord);
    if (flags & saved_game::kFlagSoundOff) soundOff = 1;
    golferBaseFrame = (flags & saved_game::kFlagFemale) ? kFemaleBaseFrame : kMaleBaseFrame;
  }
  loadHistory();

  // The smallest screens get the small font, anything 320 pixels on a side the large one.
  Ref<Vfont> font = make<Vfont>();
  bool smallFont = height <= 160 || width <= 176;
  if (smallFont) {
    font->load(String::literal("f10.bin"));
  } else if (width >= 320 || height >= 320) {
    font->load(String::literal("f16.bin"));
  } else {
    font->load(String::literal("f13.bin"));
  }
  Vtext::setDefaultFont(font);

  Vtext::defaultTextColour = static_cast<int32_t>(0xFFFFFFFF);
  Ref<Vmenu> menu = make<Vmenu>();
  menu->setColour(kPanelColour);
  fillGameMenu(menu);

  aimHelp = make<Vmenu>();
  aimHelp->setColour(kKeyHelpColour);
  addItems(*aimHelp, {"1 Club", "4 Left", "6 Right", "5 Swing", "7 Above", "9 Back"});
  mapHelp = make<Vmenu>();
  mapHelp->setColour(kKeyHelpColour);
  addItems(*mapHelp, {"1 In", "3 Out", "2 Up", "8 Down", "4 Left", "6 Right", "9 Back"});
  clubList = make<Vmenu>();
  clubList->setColour(kPanelColour);
  for (int32_t i = 0; i < kClubCount; ++i) clubList->addItem(clubName(i));

  scorecard = make<Vsprite>();
  scorecard->setColour(kPanelColour);
  cardTitle = scorecard->addTextLine(String::literal("Score"));
  cardHole = scorecard->addTextLine(String::literal("Hole 1: +000"));
  cardStrokes = scorecard->addTextLineWithNumber(String::literal("Strokes: "), 3);
  cardRound = scorecard->addTextLine(String::literal("Round: +000"));
  cardScore = scorecard->addTextLineWithNumber(String::literal("Score: "), 4);
  buildRoundPanels();

  buildHud(smallFont);

  powerMeter = make<Vsprite>();
  powerBar = make<Vsprite>();
  powerMeter->appendChild(powerBar);
  for (int32_t i = 0; i < 4; ++i) {
    Ref<Vsprite> segment = make<Vsprite>();
    segment->setSize(kMeterWidth, kSegmentHeight);
    segment->setPosition(0, i * kSegmentHeight);
    segment->setColour(kSegmentColours[i]);
    powerMeter->appendChild(segment);
  }
  buildAids();

  // Each line is centred in the panel as wide as it is when the line goes
  // in: the notices are kept narrower than the first line, so that all four
  // stay centred (and the panel fits the smallest screens).
  aboutPanel = make<Vsprite>();
  aboutPanel->addCentredTextLine(String::literal("Tolvane Version " TOLVANE_VERSION));
  aboutPanel->addCentredTextLine(String::literal("(c) 2026 its authors"));
  aboutPanel->addCentredTextLine(String::literal("Quillmoor"));
  aboutPanel->addCentredTextLine(String::literal("MIT; DejaVu fonts"));
}

void Golf::centreBelowTitle(Vsprite* panel) {
  if (titleSprite) panel->centreIn(0, titleSprite->bottom, width, height - kMenuBottomMargin);
}

void Golf::placeMenuBelowTitle() {
  if (!titleSprite) return;
  // On a short screen (320 x 240) the eight items need more than the band
  // under the title: the title goes up as far as they need, never past the
  // screen's top. Its extent from its anchor, at its scale of 1, holds
  // before it is laid out again (a resize has just moved it).
  int32_t y = titleSprite->getY() >> kFixedShift;
  int32_t above = titleSprite->anchorY;
  int32_t below = titleSprite->getHeight() - titleSprite->anchorY;
  int32_t roomy = height - kMenuBottomMargin - gameMenu->getHeight() - below;
  int32_t raised = maxOf(minOf(y, roomy), above);
  titleSprite->setPosition(width / 2, raised);
  gameMenu->centreIn(0, raised + below, width, height - kMenuBottomMargin);
}

void Golf::menuStep() {
  if (!gameMenu->hasParent()) {
    if (!courseView) {
      // The first time: the about panel and "Loading..." while the first course is read.
      Ref<Vtext> loading = make<Vtext>(String::literal("Loading..."));
      int32_t aboutTop = height - aboutPanel->getHeight();
      aboutPanel->setPosition((width - aboutPanel->getWidth()) / 2, aboutTop);
      appendChild(aboutPanel);
      appendChild(loading);
      loading->centreIn(0, titleSprite ? titleSprite->bottom : 0, width, aboutTop - 2);
      render();
      waitFrame(0);
      createCourseView();
      loadHoleGroup(holeGroupName(0));
      waitFrame(kLoadingScreenMs);
      loading->removeFromParent();
      aboutPanel->removeFromParent();
      flushKeys();
      playSound(String::literal("music"));
    }
    addCentred(gameMenu);
    placeMenuBelowTitle();
  }
  int32_t command = menuKey(gameMenu, nextKey());
  runMenuCommand(command);
}
