// round_playback.h -- a kept round's replay played inside the running game, from the Records screen: at its pace, faster, or on to the next shot.
#pragma once

#include <string>

#include "game/round_record.h"

class Device;
class Golf;

// On live's game thread, while it holds in the Records screen: the replay
// file at path plays on a game of its own (its recorded size, saved game,
// history and day, a save folder of its own), shown in live's frame and on
// live's device, and answering live's keys, which the recording never sees:
//   1: its own pace; 2: twice as fast; 8: eight times; 0: as fast as it goes;
//   right (or 6): on at full speed to the next shot (the golfer aiming again);
//   back (Esc): stops watching.
// The speed changes only how long the game's sleeps last: the recorded clock
// gives the game its time, so a replay played fast shows the same frames.
// When it is over its last frame stays until a key. False, with a line on
// stderr, when the file cannot be read; live's device is installed again
// either way, and live's whole frame is to be drawn again.
bool watchRoundReplay(Golf& live, Device& platform, const std::string& path, int depth = 0);

// Lets game play the replays kept in folder (ending with '/') from its
// Records screen, on platform. The replayed games can too (a round played
// after watching another holds that watching), a few deep.
void installRoundWatching(Golf& game, Device& platform, const std::string& folder, int depth = 0);

// The speeds of the keys above (0: as fast as it goes).
int watchSpeedForKey(int code, int speed);
