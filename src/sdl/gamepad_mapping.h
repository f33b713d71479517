// gamepad_mapping.h -- turns game-controller buttons and the left stick's position into the game's key codes.
#pragma once

#include <SDL.h>

#include <cstdint>

// The stick counts as centred while both axes stay within this distance of
// the middle (of 32767): worn sticks rest a good way off zero.
constexpr int kStickDeadZone = 8000;

// The game code of a controller button, 0 for buttons that do nothing: the
// D-pad gives the arrows 1-4, A the action 5, B back 7, X the second soft
// key 6 (key help), Y the map key '7', either shoulder the club list '1',
// Start the menu '9'.
int gamepadButtonCode(SDL_GameControllerButton button);

// The arrow code (1-4) the stick at (x, y) points to, 0 inside the dead zone.
// Only the axis further from the middle counts, so a stick pushed a little
// off straight never gives two directions; up is negative y, as SDL reports.
int stickDirection(int x, int y);
