// golf.h -- Golf: the game object, root viewport of the scene, with all game state and the game loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "course/vector.h"
#include "course/vphob.h"
#include "course/vpolyn.h"
#include "course/vpolyterrain.h"
#include "course/vswf.h"
#include "course/vterrain.h"
#include "engine/vdisplay.h"
#include "engine/viewport.h"
#include "engine/vilib.h"
#include "engine/vmenu.h"
#include "engine/vsprite.h"
#include "engine/vtext.h"
#include "game/aim_line.h"
#include "game/golf_images.h"
#include "game/kept_sprite.h"
#include "game/round_history.h"
#include "game/shot_aids.h"
#include "runtime/arrays.h"
#include "runtime/fixed.h"
#include "runtime/keys.h"
#include "runtime/string.h"

// The game states; only these are ever set.
enum GameState : int32_t {
  StateBallInPlay = 0,
  StateHoleStart = 2,
  StateMapView = 4,
  StateWaterDrop = 5,
  StateAiming = 6,
  StateTitle = 7,
  StateBallOnMap = 8,
  StateMenu = 9,
  StateScorecard = 10,
  StateSwingPower = 11,
  StateSwing = 12,
  StatePutt = 13,
};

// The state's name as written above ("StateAiming"), for traces; "" for a
// number that is none of them.
const char* gameStateName(int32_t state);

// One instance exists, made at start-up. The window thread calls only
// setSize and the viewport's input operations; run() and everything it
// calls execute on the game thread.
//
// The operations live in the file of their concern under src/game/: the
// loop (golf.cpp), set-up and screens (setup.cpp), the menu's commands
// (game_menu.cpp), club and hole tables (course_tables.cpp), the hole start
// (hole_start.cpp), aiming (aiming.cpp), the power meter, swing and launch
// (swing.cpp), the wind (wind.cpp), the HUD (hud.cpp), the ball in play
// (ball_flight.cpp), scoring and the scorecard (scoring.cpp), the overhead
// map (map_view.cpp), the saved game (saved_game.cpp), the sound cues
// (sound_cues.cpp), the rounds kept and the round's card (round_card.cpp)
// and the Records screen (records_screen.cpp).
class Golf : public Viewport {
 public:
  static constexpr int32_t kFramePeriodMs = 16;
  // The sky of the course view, top to bottom; the title screen's gradient
  // is the same sky.
  static constexpr int32_t kSkyTopColour = static_cast<int32_t>(0xFF005995);
  static constexpr int32_t kSkyBottomColour = static_cast<int32_t>(0xFF3399FF);
  static constexpr int32_t kPanelColour = static_cast<int32_t>(0x80008080);  // teal at half opacity
  // The key-help panels (aiming and map): a darker teal, three quarters
  // opaque, so that their unchosen items, white at half opacity, stand out
  // from it over the bright sky and grass.
  static constexpr int32_t kKeyHelpColour = static_cast<int32_t>(0xC0003038);
  static constexpr int32_t kMaleBaseFrame = golf_images::kMaleGolfer;
  static constexpr int32_t kFemaleBaseFrame = golf_images::kFemaleGolfer;
  // Frames after the base frame: the putting stance (the full-swing stance is the base itself).
  static constexpr int32_t kPuttStanceFrame = golf_images::kPuttStanceFrame;
  static constexpr int32_t kPutter = 10;
  static constexpr int32_t kPitchingWedge = 9;
  static constexpr int32_t kClubCount = 11;
  static constexpr int32_t kHoleCount = 18;
  // The camera stands this far behind the ball on the aim line (11 1/3 map pixels).
  static constexpr Fixed kCameraBehindBall = 371348;
  // Round a map smaller than the screen: a dark green.
  static constexpr int32_t kMapBackdrop = static_cast<int32_t>(0xFF1C2E1C);
  // The map's keys: a pan moves it 32 screen pixels, a zoom scales it by
  // 1.5 or 2/3 (Q15). A browser's drag and pinch press them too.
  static constexpr Fixed kMapPanStep = 0x100000;
  static constexpr Fixed kMapZoomIn = 0xC000;
  static constexpr Fixed kMapZoomOut = 21845;
  // Panels (key help, HUD) sit this many pixels from the top edge.
  static constexpr int32_t kPanelTop = 2;
  // Depth of the course view and the map among the game's children: behind every panel.
  static constexpr int32_t kFarDepth = 0x7FFFFF;

  Golf();

  // The loop (golf.cpp).
  // Called on the window thread: records the size for the next frame. Only
  // the very first size (start-up, before the game thread exists) is applied
  // at once; a later one goes the way the input source says.
  void setSize(int32_t w, int32_t h) override;
  // Attaches the display and enters the title state.
  void attachDisplay(Ref<Vdisplay> d) override;
  // The game thread's body: one state step, a redraw and a paced wait per frame.
  void run() override;
  // The game thread's half of a resize, first thing in every frame; true
  // when it resized. The input source may hand it a size of its own first,
  // and hears what the frame began with.
  virtual bool applyPendingSize();
  // A size as one value that crosses threads whole: the width in the high
  // 32 bits, the height in the low.
  static constexpr uint64_t packSize(int32_t w, int32_t h) {
    return uint64_t{static_cast<uint32_t>(w)} << 32 | static_cast<uint32_t>(h);
  }
  static constexpr int32_t packedWidth(uint64_t size) { return static_cast<int32_t>(size >> 32); }
  static constexpr int32_t packedHeight(uint64_t size) { return static_cast<int32_t>(size & 0xFFFFFFFFu); }
  // The power meter's place for the screen's size: right of centre, above the bottom edge.
  void placePowerMeter();
  // Called once the game thread has ended: takes the game's sprite trees
  // apart so that the parent links no longer keep them (and the game) alive.
  void releaseScene();

  // Aiming (aiming.cpp).
  virtual void turnAim(int32_t delta);
  // Power meter, swing and launch (swing.cpp).
  virtual void strikeBall();
  // The ball in play (ball_flight.cpp): one step; false once it has come to
  // rest or dropped into the cup (the state then tells which), true while it
  // moves and after a penalty.
  virtual bool stepBall();
  // A centred message over the game, such as "Out of bounds", until the map is left.
  virtual void showMessage(Ref<String> text);
  // Scoring (scoring.cpp): the scorecard, the next hole, the save and the
  // music, the moment the ball drops.
  virtual void finishHole();
  // Takes one key: true unless there was none or it was an arrow.
  virtual bool pollContinueKey();
  // Club and hole tables (course_tables.cpp).
  virtual void selectClub(int32_t index);
  virtual void pickClubForDistance(Fixed distance);
  // Aiming (aiming.cpp).
  virtual void flushKeys();
  // Power meter, swing and launch (swing.cpp).
  virtual void stepPowerMeter();
  virtual void showSwingFrame(int32_t frame);
  // Hole start (hole_start.cpp): the step of StateHoleStart.
  virtual void startHole();
  // Aiming (aiming.cpp): the camera, club and HUD for a shot toward the world point.
  virtual void aimAt(Fixed tx, Fixed tz);
  virtual void aimAtPin();
  // The overhead map (map_view.cpp).
  virtual void mapViewStep();
  // Aiming (aiming.cpp).
  virtual void aimingStep();
  virtual void chooseClubFromList();
  // Hands the key and the last stylus tap to the menu; its answer.
  virtual int32_t menuKey(Ref<Vmenu> menu, int32_t code);
  // The rounds kept (round_card.cpp): the history file read at set-up (a
  // damaged one kept aside) and written; the hole just holed taken into the
  // round, the records and the file, before finishHole moves on.
  void loadHistory();
  bool saveHistory();
  void buildRoundPanels();
  void keepFinishedHole();
  // The Records screen (records_screen.cpp): holds the game thread, like the
  // help, until a key closes it or the screen is resized.
  void showRecords();
  // Set-up and screens (setup.cpp).
  virtual void menuStep();
  virtual void setup();
  // The menu (game_menu.cpp).
  virtual void fillGameMenu(Ref<Vmenu> menu);
  // Aiming (aiming.cpp): a key-help panel or the club list, with the HUD.
  virtual void hidePanel(Ref<Vsprite> panel);
  virtual void showPanel(Ref<Vsprite> panel);
  // The overhead map (map_view.cpp).
  virtual void closeMap();
  virtual void clampMapPosition();
  virtual void openMap(int32_t newState);
  virtual void fitMapToBallAndPin();
  virtual void zoomMap(Fixed factor);
  virtual void leaveMap();
  // The saved game (saved_game.cpp).
  virtual int32_t settingsWord(int32_t offset);
  // Writes the hole and round words and the options (the end of a hole).
  virtual bool saveSettings();
  // Writes the options, keeping the words as they are.
  virtual bool saveOptions();
  // An option changed on the menu: the round's words are kept unless a hole
  // of this session is under way, whose progress they then take.
  virtual bool saveOptionChange();
  // A hole of this session is on the course view, ball in play or at rest.
  virtual bool holeUnderWay();
  // The hole in progress, kept when the game is left: the save and the lie
  // file (ball, strokes, club, aim, wind). Nothing without a hole under way.
  virtual bool saveLie();
  // A finished hole's lie file goes.
  virtual void forgetLie();
  // Resume: reads the lie file of the saved hole; true when it is the hole's
  // own and whole (then resumeLie follows the hole's start). A damaged or
  // foreign file is ignored with a line.
  virtual bool readLie();
  virtual void resumeLie();
  virtual void setSettingsWord(int32_t offset, int32_t value);
  // Club and hole tables (course_tables.cpp).
  virtual void createCourseView();
  virtual void configureCourseView();
  // Sound cues (sound_cues.cpp).
  virtual void playSound(Ref<String> name);
  virtual void setSound(bool on);
  // Hole start (hole_start.cpp): the sprite factories.
  virtual Ref<Vsprite> addMapSprite(Ref<Vsprite> parentSprite, int32_t image, int32_t px, int32_t py,
                                    int32_t spriteTag, Fixed spriteMinScale);
  virtual Ref<Vsprite> addCourseSprite(int32_t image, int32_t px, int32_t pz, Fixed spriteHeight,
                                       Fixed spriteMinScale);
  virtual Ref<Vsprite> addSpriteNearBall(int32_t image, Fixed across, Fixed along, Fixed spriteHeight,
                                         Fixed spriteMinScale);
  virtual void placeCourseSprite(Ref<Vsprite> sprite, int32_t image, Fixed wx, Fixed wz, Fixed spriteHeight,
                                 Fixed spriteMinScale);
  // Club and hole tables (course_tables.cpp).
  virtual void loadHoleGroup(Ref<String> groupName);
  // The course view's trees and backdrop for the group just loaded.
  void plantScenery(Ref<String> groupName);
  // Wind (wind.cpp).
  virtual void updateWind();

  // All game state; handles are counted, every field not set by the
  // constructor starts 0 or null.
  // Every sprite field below is Kept: it enrols here as the game is made,
  // and releaseScene takes each one's tree apart.
  SpriteKeeper keptSprites;
  ByteArray settings;  // the saved-settings buffer, 6 bytes
  ByteArray lie;  // the lie file's image, read by Resume or written on leaving
  uint8_t lieToResume = 0;  // 1: the hole now starting goes on from lie
  // Set by the page (a hidden page, a new lie to keep): the game thread
  // keeps the hole in progress (saveLie) at its next frame, or in a hold.
  std::atomic<bool> keepAsked{false};
  int32_t aimAngle = 0;  // angle units, 0x8000 a full turn
  Fixed aimMarkerRun = 0;  // distance of the aim marker from the ball
  Fixed aimDistance = 0;  // distance to go of the last aim (ball, aim point, pin), for the readout
  Kept<Vsprite> ballSprite{&keptSprites};
  Fixed restDistance = 0;  // reference distance of the ball's rest test
  int32_t restSteps = 0;  // consecutive steps the ball stayed near restDistance
  Kept<Vsprite> ballShadow{&keptSprites};  // doubles as the aim marker while aiming
  Kept<Vsprite> mapBall{&keptSprites};
  Kept<Vsprite> mapShadow{&keptSprites};
  Ref<Vphob> ballBody;
  Ref<Vector> lastLie;  // where the ball lay before the shot
  Fixed eyeHeight = 0;
  int32_t clubIndex = 0;  // 0 to 10; 10 is the putter
  Kept<VpolyTerrain> course{&keptSprites};
  Kept<Vsprite> aboutPanel{&keptSprites};
  Kept<Vsprite> pinSprite{&keptSprites};
  int32_t swingPower = 0;  // 16.16 fixed point, 0 to 100.0
  Kept<Vsprite> powerMeter{&keptSprites};
  Kept<Vsprite> powerBar{&keptSprites};
  Kept<Vtext> genderMenuItem{&keptSprites};
  Kept<Vsprite> golfer{&keptSprites};  // its image index is the current animation frame
  int32_t golferBaseFrame = 0;  // 13 male, 36 female
  int32_t holeIndex = 0;  // 0 to 17
  Ref<Vilib> images;
  uint8_t overlaysHidden = 0;  // 0: key help and HUD shown
  Kept<Vmenu> aimHelp{&keptSprites};
  Kept<Vmenu> clubList{&keptSprites};
  Kept<Vmenu> gameMenu{&keptSprites};
  Kept<Vmenu> mapHelp{&keptSprites};
  Kept<Vtext> messageText{&keptSprites};
  Kept<Vsprite> mapView{&keptSprites};
  Kept<Vsprite> hudPanel{&keptSprites};
  Kept<Vtext> hudClub{&keptSprites};
  Kept<Vtext> hudHole{&keptSprites};
  Kept<Vtext> hudPar{&keptSprites};
  Kept<Vtext> hudWind{&keptSprites};
  Kept<Vtext> hudYards{&keptSprites};
  // Q15 scale at which the 512-pixel map fills the larger side. Written by
  // the window thread with the pending size.
  std::atomic<int32_t> minZoom{0};
  int32_t roundStrokes = 0;
  Kept<Vsprite> scorecard{&keptSprites};
  Kept<Vtext> cardHole{&keptSprites};
  Kept<Vtext> cardStrokes{&keptSprites};
  Kept<Vtext> cardRound{&keptSprites};
  Kept<Vtext> cardScore{&keptSprites};
  Kept<Vtext> cardTitle{&keptSprites};
  Kept<Vtext> soundMenuItem{&keptSprites};
  uint8_t soundOff = 0;  // 1: sound cues are not played
  int32_t strokes = 0;  // on the current hole
  Ref<Vswf> courseLoader;
  int32_t state = 0;
  Kept<Vterrain> courseView{&keptSprites};
  Ref<String> loadedHoleGroup;
  Kept<Vsprite> titleSprite{&keptSprites};
  Fixed minCameraY = 0;
  Ref<Vector> tmpVector;  // scratch of the ball step
  // The size last asked for, width and height packed into one value
  // (packSize), so that the game thread never takes a new width with an old
  // height. Written by the window thread, read at the start of the next
  // frame; 0 before the first size.
  std::atomic<uint64_t> pendingSize{0};
  int32_t windAngle = 0;
  int32_t windAngleGoal = 0;
  Fixed windSpeed = 0;  // 0 ... 0x3ffff
  Fixed windSpeedGoal = 0;
  Kept<Vpolyn> windArrow{&keptSprites};  // 24 x 24
  Ref<Vswf> arrowLoader;
  Kept<AimLine> aimLine{&keptSprites};  // on the interactive map: the aim, as far as the club carries

  // The rounds kept (round_card.cpp): the history file's contents, read at
  // set-up and written after every hole; the hole in play's shots so far.
  RoundHistory history;
  HoleTally holeTally;
  // "Best here: " and the best score on the hole before this one, the
  // scorecard's last line while there is one.
  Kept<Vtext> cardBest{&keptSprites};
  int32_t scorecardHeight = 0;  // the card's height without that line
  // The whole round's card, made when the round ends; shown after the last
  // hole's scorecard while roundCardDue.
  Kept<Vsprite> roundCard{&keptSprites};
  bool roundCardDue = false;
  // A damaged history that could not be kept aside is never written over.
  bool historyBlocked = false;
  int32_t roundsEnded = 0;  // rounds played to their last card since start-up
  // Plays a kept round's replay on the Records screen (the shell's, set when
  // it can): false when there is none. The whole frame is drawn again after.
  std::function<bool(const RoundRecord&)> watchRound;

  // The shot aids (aiming_aids.cpp): where a full swing lands, the meter's
  // marks and a green's slope, all hidden together by one key; and the
  // putter's range, which is not an aid but its control.
  static constexpr int32_t kSlopeMarks = 64;  // points of the slope grid at most
  static constexpr int32_t kSlopeDotsPerMark = 3;
  static constexpr int32_t kSlopeDotTag = 0x51;  // tags the slope dots on the map, which the fit passes over
  uint8_t aidsHidden = 0;  // 1: the aids are hidden (not saved; they start shown)
  int32_t puttRange = shot_aids::kWholePutt;  // the putter's range, 0 (the shortest) to the whole putt
  Fixed aimPointDistance = 0;  // the last aim's distance from the ball to its aim point
  Ref<Vphob> landingBody;  // made once: the flight the landing mark runs
  bool landingFound = false;
  Fixed landingX = 0, landingZ = 0;  // where a full swing first comes down (putter: stops)
  // What the aids were last worked out for: the lie, club, aim and range.
  int32_t aidsLie = -1, aidsClub = -1, aidsAim = 0, aidsRange = -1;
  Kept<Vsprite> landingRing{&keptSprites};
  Kept<Vsprite> landingLabel{&keptSprites};
  Kept<Vtext> landingYards{&keptSprites};
  Kept<Vsprite> meterFullLine{&keptSprites};
  Kept<Vsprite> meterTick{&keptSprites};
  Kept<Vtext> meterRange{&keptSprites};
  RefArray<String> puttRangeTexts;  // "20 ft", a range each
  RefArray<String> puttRangeClubs;  // the HUD's "PT 20ft", a range each
  // Made once: the slope's dots in the course view and on the map, the first
  // slopeDotsShown of each in use. Their trees are taken apart with the view's and the map's.
  RefArray<Vsprite> slopeDots;
  RefArray<Vsprite> mapSlopeDots;
  int32_t slopeDotsShown = 0;

  // Built at set-up.
  void buildAids();
  // Once a frame of the aiming screen: the aids follow the lie, the club,
  // the aim and the range, worked out again only when one of them changes.
  void updateAids();
  // The ring's yards beside it, clear of the flag, from where the last drawing put both.
  void placeLandingLabel();
  // Off the screen (leaving the aiming screen, or the aids hidden).
  void hideAids();
  void toggleAids();
  // The putter's range a step shorter (-1) or longer (+1).
  void stepPuttRange(int32_t delta);
  // The HUD's club line: the club's name, the putter's with its range.
  void showClubReadout();
  // The meter's full-swing line and target tick, and the putter's range over it.
  void placeMeterMarks();
  void showMapSlopeMarks();
  Fixed distanceToPin();

 private:
  // The two halves of a resize as the live window makes them: the size
  // recorded for the next frame (setSize's), and the frame's resize to it.
  void askSize(int32_t w, int32_t h);
  bool resizeToPending();
  void titleStep();
  // The whole round's card (round_card.cpp) from the newest round kept, with
  // "Best round" when bestRound.
  void buildRoundCard(bool bestRound);
  void showRoundCard();
  // The steps of StateBallInPlay, StateBallOnMap and StateWaterDrop (ball_flight.cpp).
  void ballInPlayStep();
  void ballOnMapStep();
  void waterDropStep();
  // The step of StateScorecard (scoring.cpp); true when it left the card, and
  // the frame ends at once.
  bool scorecardStep();
  // The sequences of StateSwing and StatePutt (swing.cpp).
  void swingSequence();
  void puttSequence();
  // The first of a new lie's shot: the meter goes up (aiming.cpp).
  void startSwing();
  // The menu's commands (game_menu.cpp); closeMenu ends the title screen.
  void runMenuCommand(int32_t command);
  void closeMenu();
  // The golfer item's text and key letter for the golfer who plays.
  void labelGolferItem();
  // The help text, paged by screenfuls, and the about panel; each holds the
  // game thread until a key closes it or the screen is resized.
  void showHelp();
  void showAbout();
  // A text w wide shown from its top for paging (the help, the Records
  // screen); the page it turns by: a screenful less one line, 0 with no font.
  int32_t showPagedText(Vtext& text, int32_t w);
  // One page up (toward the text's top) or down, where there is one.
  void turnPage(Vtext& text, int32_t page, bool up);
  // Centres a panel in the band from the title picture's bottom edge to a
  // little above the screen's bottom (setup.cpp); nothing without a title.
  void centreBelowTitle(Vsprite* panel);
  // The menu centred below the title picture, which a short screen raises to make room.
  void placeMenuBelowTitle();
  // The HUD (hud.cpp): built at set-up; the distance readout of every aim.
  void buildHud(bool smallFont);
  void showDistance(Fixed distance);
  // The overhead map (map_view.cpp): the aim line on it; the screen rows
  // the panels cover at its top; whether every marker shows clear of them.
  void showAimLine();
  int32_t mapClearTop();
  bool mapMarkersClear(int32_t clearTop);
  // The shot aids (aiming_aids.cpp): the landing point run again; the slope grid.
  void findLanding();
  void placeSlopeMarks();
};
