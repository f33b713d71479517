// saved_game.cpp -- the six-byte saved game (next hole, round strokes, the two options) and the lie file of a hole left in progress.
#include "game/golf.h"
#include "game/saved_game.h"
#include "runtime/console.h"

using namespace saved_game;

namespace {
// The lie file's check: FNV-1a over every byte before it.
constexpr uint32_t kCheckBasis = 2166136261u;
constexpr uint32_t kCheckPrime = 16777619u;
// World x and z of a ball on the 512-pixel map, Q15: none of these bits.
constexpr int32_t kOffMapMask = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kMostWindSpeed = 0x3FFFF;
constexpr int32_t kMostWindAngle = 0x7FFF;

int32_t lieField(const ByteArray& lie, int32_t offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(lie[offset]) | static_cast<uint32_t>(lie[offset + 1]) << 8 |
                              static_cast<uint32_t>(lie[offset + 2]) << 16 |
                              static_cast<uint32_t>(lie[offset + 3]) << 24);
}

void setLieField(ByteArray& lie, int32_t offset, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int32_t i = 0; i < 4; ++i) lie[offset + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

bool inRange(int32_t value, int32_t least, int32_t most) { return value >= least && value <= most; }
}  // namespace

uint32_t saved_game::lieCheck(const uint8_t* lie) {
  uint32_t h = kCheckBasis;
  for (int32_t i = 0; i < kLieCheckField; ++i) h = (h ^ lie[i]) * kCheckPrime;
  return h;
}

int32_t Golf::settingsWord(int32_t offset) { return settings[offset] | settings[offset + 1] << 8; }

void Golf::setSettingsWord(int32_t offset, int32_t value) {
  settings[offset] = static_cast<uint8_t>(value & 0xFF);
  settings[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

bool Golf::saveSettings() {
  setSettingsWord(kHoleWord, holeIndex);
  setSettingsWord(kRoundWord, roundStrokes);
  return saveOptions();
}

bool Golf::saveOptions() {
  setSettingsWord(kFlagsWord, (soundOff ? kFlagSoundOff : 0) + (golferBaseFrame == kFemaleBaseFrame ? kFlagFemale : 0));
  return display && display->writeFile(String::literal(kFileName), settings);
}

bool Golf::saveOptionChange() {
  // On the title menu the hole and round words still hold the saved round,
  // which only Resume takes: they are written back as they were. During a
  // hole they are the round being played.
  if (holeUnderWay()) return saveSettings();
  return saveOptions();
}

bool Golf::holeUnderWay() {
  return courseView && courseView->hasParent() && ballSprite && ballSprite->hasParent() &&
         state != StateHoleStart && state != StateScorecard;
}

bool Golf::saveLie() {
  if (!holeUnderWay()) return false;
  // The save first: the lie names the hole and round words it belongs to,
  // so a lie without its save is foreign, never resumed on the wrong hole.
  if (!saveSettings()) return false;
  if (strokes == 0) {
    // On the tee the hole's start is the lie.
    display->removeFile(String::literal(kLieFileName));
    return true;
  }
  // A ball in flight is played again from where it was struck, the stroke
  // counted: leaving cannot take a shot back.
  bool inFlight = state == StateBallInPlay || state == StateBallOnMap;
  Fixed x = inFlight ? lastLie->x : ballSprite->getWorldX();
  Fixed z = inFlight ? lastLie->z : ballSprite->getWorldZ();
  if (lie.length != kLieBytes) lie = ByteArray(kLieBytes);
  setLieField(lie, kLieMagicField, kLieMagic);
  setLieField(lie, kLieHoleField, holeIndex);
  setLieField(lie, kLieRoundField, roundStrokes);
  setLieField(lie, kLieStrokesField, strokes);
  setLieField(lie, kLieClubField, clubIndex);
  setLieField(lie, kLieAimField, aimAngle);
  setLieField(lie, kLieBallXField, x);
  setLieField(lie, kLieBallZField, z);
  setLieField(lie, kLieWindSpeedField, windSpeed);
  setLieField(lie, kLieWindSpeedGoalField, windSpeedGoal);
  setLieField(lie, kLieWindAngleField, windAngle);
  setLieField(lie, kLieWindAngleGoalField, windAngleGoal);
  setLieField(lie, kLieCheckField, static_cast<int32_t>(lieCheck(lie.data)));
  return display->writeFile(String::literal(kLieFileName), lie);
}

void Golf::forgetLie() {
  lieToResume = 0;
  if (display) display->removeFile(String::literal(kLieFileName));
}

bool Golf::readLie() {
  lieToResume = 0;
  if (!display) return false;
  if (lie.length != kLieBytes) lie = ByteArray(kLieBytes);
  for (int32_t i = 0; i < kLieBytes; ++i) lie[i] = 0;
  bool whole = display->readFile(String::literal(kLieFileName), lie);
  const char* fault = nullptr;
  if (!whole) {
    // No file, or an empty one: no hole was left in progress.
    bool empty = true;
    for (int32_t i = 0; i < kLieBytes; ++i) empty = empty && lie[i] == 0;
    if (empty) return false;
    fault = "cut short";
  } else if (lieField(lie, kLieMagicField) != kLieMagic) {
    fault = "not a lie file";
  } else if (static_cast<uint32_t>(lieField(lie, kLieCheckField)) != lieCheck(lie.data)) {
    fault = "damaged";
  } else if (lieField(lie, kLieHoleField) != holeIndex || lieField(lie, kLieRoundField) != roundStrokes) {
    fault = "of another hole or round than the saved game";
  } else if (!inRange(lieField(lie, kLieStrokesField), 1, kLieMostStrokes) ||
             !inRange(lieField(lie, kLieClubField), 0, kClubCount - 1) ||
             !inRange(lieField(lie, kLieAimField), -kLieMostAim, kLieMostAim) ||
             ((lieField(lie, kLieBallXField) | lieField(lie, kLieBallZField)) & kOffMapMask) != 0 ||
             !inRange(lieField(lie, kLieWindSpeedField), 0, kMostWindSpeed) ||
             !inRange(lieField(lie, kLieWindSpeedGoalField), 0, kMostWindSpeed) ||
             !inRange(lieField(lie, kLieWindAngleField), 0, kMostWindAngle) ||
             !inRange(lieField(lie, kLieWindAngleGoalField), 0, kMostWindAngle)) {
    fault = "a value out of its range";
  }
  if (fault) {
    Ref<StringBuffer> line = make<StringBuffer>(*String::literal("Ignored "));
    line->append(*String::literal(kLieFileName));
    line->append(*String::literal(": "));
    line->append(*String::literal(fault));
    line->append(*String::literal("; the hole starts from the tee"));
    printLine(line->toString());
    return false;
  }
  lieToResume = 1;
  return true;
}

void Golf::resumeLie() {
  lieToResume = 0;
  Fixed x = lieField(lie, kLieBallXField);
  Fixed z = lieField(lie, kLieBallZField);
  Fixed y = course->heightAt(x, z);
  strokes = lieField(lie, kLieStrokesField);
  windSpeed = lieField(lie, kLieWindSpeedField);
  windSpeedGoal = lieField(lie, kLieWindSpeedGoalField);
  windAngle = lieField(lie, kLieWindAngleField);
  windAngleGoal = lieField(lie, kLieWindAngleGoalField);
  ballSprite->setWorldPosition(x, y, z);
  ballShadow->setWorldPosition(x, y, z);
  mapBall->setPositionFixed(x, z);
  mapShadow->setPositionFixed(x, z);
  lastLie->x = x;
  lastLie->y = y;
  lastLie->z = z;
  aimAtPin();
  selectClub(lieField(lie, kLieClubField));
  turnAim(lieField(lie, kLieAimField) - aimAngle);
  courseView->refresh();
  wipeLeftToRight();
}
