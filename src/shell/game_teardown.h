// game_teardown.h -- takes the game's sprite trees apart when the shell lets go of the game, so that nothing of it leaks.
#pragma once

#include "game/golf.h"

// A child holds its parent and the parent its first child, so a tree is
// freed only once its links are cut. The game keeps its panels (menus, HUD,
// scorecard, map, course view) while they are off the screen too: each is
// taken off the game and taken apart, then the game's own tree. Called once
// the game thread has stopped, just before the last handle to the game goes.
void dismantleGame(Golf& game);
