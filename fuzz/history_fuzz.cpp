// history_fuzz.cpp -- fuzzes the round history file as the game reads it: refused whole or read back to the same bytes, then a hole and a round taken in.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/round_history.h"

namespace {

// Reads the bytes; a history taken must write back as the very same bytes,
// and take a hole and a round without going out of its ranges.
void readHistory(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(RoundHistory::kMaxBytes)) return;  // the game refuses these before decoding
  static RoundHistory history;
  history.clear();
  const char* why = nullptr;
  if (!history.decode(data, static_cast<int32_t>(size), &why)) {
    if (!why || !*why) std::abort();
    return;
  }
  std::vector<uint8_t> again(static_cast<size_t>(history.encodedLength()));
  history.encode(again.data());
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  for (int32_t i = 0; i < history.roundCount; ++i) {
    RoundStats s = history.rounds[i].stats();
    if (s.fairwaysHit > s.fairwayChances || s.holesPlayed > kRoundHoles) std::abort();
  }
  HoleScore three;
  three.strokes = 3;
  history.finishHole(17, history.current.strokes() - history.current.holes[17].strokes, three, 1);
  history.finishRound(1);
  if (history.roundCount < 1 || history.roundCount > RoundHistory::kRoundsKept) std::abort();
  if (history.bestHole[17].strokes < 1 || history.bestHole[17].strokes > 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readHistory(data, size);
  // The same bytes with their check sum made right, so that the fuzzer
  // reaches the records behind it.
  if (size >= static_cast<size_t>(RoundHistory::kCrcBytes) && size <= static_cast<size_t>(RoundHistory::kMaxBytes)) {
    std::vector<uint8_t> fixed(data, data + size);
    size_t body = size - RoundHistory::kCrcBytes;
    uint32_t crc = historyCrc(fixed.data(), static_cast<int32_t>(body));
    for (int i = 0; i < 4; ++i) fixed[body + i] = static_cast<uint8_t>(crc >> (8 * i));
    readHistory(fixed.data(), fixed.size());
  }
  return 0;
}
