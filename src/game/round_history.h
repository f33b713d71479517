// round_history.h -- the rounds kept: the round under way, the last rounds with their cards, the best round and the best score on each hole.
#pragma once

#include <cstdint>

#include "game/round_record.h"
#include "runtime/arrays.h"

// A best score and the day it was made; strokes 0: none yet.
struct BestScore {
  int32_t strokes = 0;
  int32_t day = kNoDay;
};

// The history file "tolvane-history" in the save folder, beside the saved
// game (which it never changes):
//
//   8 bytes   "TLVHIST" and the format byte (1)
//   1 byte    how many last rounds follow (0 to kRoundsKept)
//   6 bytes   the best round: strokes (16 bits), day (32 bits, 0xFFFFFFFF none)
//   18 x 6    the best score on each hole, the same way
//   R bytes   the round under way
//   n x R     the last rounds, the newest first
//   4 bytes   CRC-32 of every byte before it
//
// A round (R = kRoundBytes) is its day (32 bits) and, for each hole,
// strokes, putts and penalties (16 bits each), drive yards (16 bits) and a
// flags byte (bit 0 fairway chance, bit 1 fairway hit, bit 2 green in
// regulation). Numbers are unsigned, least significant byte first.
class RoundHistory {
 public:
  static constexpr int32_t kRoundsKept = 50;
  static constexpr int32_t kHeaderBytes = 8;
  static constexpr int32_t kBestBytes = 6;
  static constexpr int32_t kHoleBytes = 9;
  static constexpr int32_t kRoundBytes = 4 + kRoundHoles * kHoleBytes;
  static constexpr int32_t kFixedBytes = kHeaderBytes + 1 + kBestBytes * (1 + kRoundHoles) + kRoundBytes;
  static constexpr int32_t kCrcBytes = 4;
  static constexpr int32_t kMaxBytes = kFixedBytes + kRoundsKept * kRoundBytes + kCrcBytes;
  // Scores above this are not kept (no hole takes so many; the card shows three digits).
  static constexpr int32_t kMaxHoleStrokes = 999;

  // Forgets everything: no rounds, no records.
  void clear();

  // The hole (0-17) just holed: roundStrokesBefore is the round's strokes of
  // the holes before it, as the saved game counts them. The round under way
  // takes the hole; holes before it that do not add up to those strokes are
  // forgotten (unknown), and hole 1 starts a new round. The hole's record is
  // updated. Returns the best score on the hole before this one (0: none).
  int32_t finishHole(int32_t hole, int32_t roundStrokesBefore, const HoleScore& score, int32_t day);
  // The round under way is over: it becomes the newest of the last rounds,
  // the oldest beyond kRoundsKept goes, and a complete round lower than the
  // best becomes the best. True when it did.
  bool finishRound(int32_t day);

  // The file's bytes (length encodedLength()).
  int32_t encodedLength() const;
  void encode(uint8_t* out) const;
  // Reads a whole file: false (and nothing changed) when it is not one this
  // game wrote, with the reason in *why (a pooled text).
  bool decode(const uint8_t* bytes, int32_t length, const char** why);

  RoundRecord current;  // the round under way
  RoundRecord rounds[kRoundsKept];  // the last rounds, newest first
  int32_t roundCount = 0;
  BestScore bestRound;
  BestScore bestHole[kRoundHoles];
};

// CRC-32 (the polynomial of zip and PNG) of the bytes.
uint32_t historyCrc(const uint8_t* bytes, int32_t length);
