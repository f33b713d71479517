// saved_game.h -- the layout of the saved game and of the lie file beside it, for the game, the tools and the tests.
#pragma once

#include <cstdint>

namespace saved_game {

// "tolvane" in the save folder: three unsigned 16-bit little-endian words.
constexpr const char* kFileName = "tolvane";
constexpr int32_t kBytes = 6;
constexpr int32_t kHoleWord = 0;   // holeIndex of the hole to play next, 0-17
constexpr int32_t kRoundWord = 2;  // strokes of the round's finished holes
constexpr int32_t kFlagsWord = 4;
constexpr int32_t kFlagSoundOff = 1;
constexpr int32_t kFlagFemale = 2;

// "tolvane.lie" beside it: the hole in progress when the game was left, so
// that Resume goes on from the same lie with the same strokes. Every field a
// signed 32-bit little-endian word; the last is a check of all before it.
constexpr const char* kLieFileName = "tolvane.lie";
constexpr int32_t kLieMagic = 0x3145494C;  // "LIE1"
constexpr int32_t kLieMagicField = 0;
constexpr int32_t kLieHoleField = 4;     // the save's hole word it belongs to
constexpr int32_t kLieRoundField = 8;    // and the save's round word
constexpr int32_t kLieStrokesField = 12; // strokes on this hole so far
constexpr int32_t kLieClubField = 16;
constexpr int32_t kLieAimField = 20;     // aimAngle, angle units
constexpr int32_t kLieBallXField = 24;   // the ball's world x and z, Q15
constexpr int32_t kLieBallZField = 28;
constexpr int32_t kLieWindSpeedField = 32;
constexpr int32_t kLieWindSpeedGoalField = 36;
constexpr int32_t kLieWindAngleField = 40;
constexpr int32_t kLieWindAngleGoalField = 44;
constexpr int32_t kLieCheckField = 48;
constexpr int32_t kLieBytes = 52;
// More strokes than this on one hole is not a lie the game could have written.
constexpr int32_t kLieMostStrokes = 999;
// Nor an aim turned further than this either way (512 full turns).
constexpr int32_t kLieMostAim = 1 << 24;

// The lie file's check of its first kLieCheckField bytes.
uint32_t lieCheck(const uint8_t* lie);

}  // namespace saved_game
