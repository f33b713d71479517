// round_replays.h -- the names of the kept rounds' replay files in the save folder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/round_record.h"

// A finished round's replay lies beside the history as "tolvane-round-"
// and eight hex digits drawn from the round's day and card, so that the
// history's rounds find their replays (two rounds alike to the stroke on
// one day share one: the later).
constexpr int32_t kRoundReplaysKept = 20;
constexpr const char* kRoundReplayPrefix = "tolvane-round-";
constexpr size_t kRoundReplayNameBytes = 32;

// Writes the file name (no folder) into out, at most kRoundReplayNameBytes with its terminator.
void roundReplayName(const RoundRecord& round, char* out);
