// round_record.h -- one round as it was played: each hole's strokes and what its shots gave the statistics, and the tally of the hole in play.
#pragma once

#include <cstdint>

#include "runtime/fixed.h"

constexpr int32_t kRoundHoles = 18;
// A day number for "no date": the device had no calendar.
constexpr int32_t kNoDay = -1;

// One hole of a round. strokes 0: the hole was not played in this round (or
// its score was lost, say a round resumed from a save the history does not
// know).
struct HoleScore {
  int32_t strokes = 0;    // penalties included
  int32_t putts = 0;      // strokes played from the putting surface
  int32_t penalties = 0;  // water and out of bounds
  bool fairwayChance = false;      // a par 4 or 5: its tee shot can find the fairway
  bool fairwayHit = false;         // that tee shot came to rest on the fairway
  bool greenInRegulation = false;  // on the green (or in the cup) in par - 2 strokes
  int32_t driveYards = 0;  // a par 4 or 5's tee shot, tee to rest; 0 when none counted
};

// The statistics of a round: sums over its holes.
struct RoundStats {
  int32_t fairwaysHit = 0;
  int32_t fairwayChances = 0;
  int32_t greensInRegulation = 0;
  int32_t putts = 0;
  int32_t penalties = 0;
  int32_t longestDrive = 0;  // yards
  int32_t holesPlayed = 0;   // the holes known
};

struct RoundRecord {
  int32_t day = kNoDay;  // days since 1 January 1970 when the round ended
  HoleScore holes[kRoundHoles];

  // Every hole played and known.
  bool complete() const;
  int32_t strokes() const;  // of the holes known
  // Strokes against the par of the holes known.
  int32_t overPar() const;
  RoundStats stats() const;
};

// What the shots of the hole in play have given so far. The game calls
// strike() at each stroke, before it counts it, and holed() in the cup.
class HoleTally {
 public:
  // strokesBefore: the hole's strokes so far, penalties included (0 on the
  // tee: a new hole); lieSurface: the surface kind under the ball; x, z: its
  // world position.
  void strike(int32_t par, int32_t strokesBefore, int32_t lieSurface, Fixed x, Fixed z);
  // The hole's score and statistics, the ball in the cup at (pinX, pinZ).
  HoleScore holed(int32_t par, int32_t strokes, Fixed pinX, Fixed pinZ) const;

 private:
  void teeShotEnded(bool onFairway, Fixed x, Fixed z);

  int32_t strikes_ = 0;
  int32_t putts_ = 0;
  bool greenInRegulation_ = false;
  bool teeShotOpen_ = false;  // the tee shot of a par 4 or 5 is still out
  bool fairwayHit_ = false;
  int32_t driveYards_ = 0;
  Fixed teeX_ = 0, teeZ_ = 0;
};

// World units in a yard, as the distance readout counts them.
constexpr int32_t kWorldUnitsPerYard = 32766;
// The year, month (1-12) and day (1-31) of a day number (days since
// 1 January 1970, the proleptic Gregorian calendar).
void civilDate(int32_t day, int32_t* year, int32_t* month, int32_t* dayOfMonth);
