// round_replays.cpp -- a kept round's replay file name, from its day and card.
#include "game/round_replays.h"

#include <cstdio>

namespace {

// FNV-1a over the value's four bytes, lowest first whatever the machine's byte order.
uint32_t mix(uint32_t hash, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    hash ^= (v >> (8 * i)) & 0xFFu;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

void roundReplayName(const RoundRecord& round, char* out) {
  uint32_t hash = mix(2166136261u, round.day);
  // Hashing other fields, or in another order, changes the names, so replays already kept are no
  // longer found.
  for (const HoleScore& h : round.holes) {
    hash = mix(hash, h.strokes);
    hash = mix(hash, h.putts);
    hash = mix(hash, h.penalties);
    hash = mix(hash, h.driveYards);
  }
  // 14 prefix characters, 8 digits and the terminator take 23 of the 32 bytes.
  std::snprintf(out, kRoundReplayNameBytes, "%s%08x", kRoundReplayPrefix, static_cast<unsigned>(hash));
}
