// keys.h -- the game's key codes: what every shell delivers and what the game, the tests and the bot press.
#pragma once

#include <cstdint>

// Codes 1-7 are the keys that are not characters; 1-4 are the arrows.
constexpr int32_t kKeyNone = 0;  // no key: never delivered, what an empty queue gives
constexpr int32_t kKeyLeft = 1;
constexpr int32_t kKeyRight = 2;
constexpr int32_t kKeyUp = 3;
constexpr int32_t kKeyDown = 4;
constexpr int32_t kKeyAction = 5;
constexpr int32_t kKeySecondSoft = 6;
constexpr int32_t kKeyBack = 7;

// Every other key arrives as its character: the digits as '0'-'9' (the
// numeric keypad doubles as the phone keypad), typed characters as their low
// 8 bits taken signed.
constexpr int32_t kKeySpace = ' ';
// A line feed typed as text (the bot's and some scripts' Enter).
constexpr int32_t kKeyLineFeed = 10;

// The phone keypad's digits that stand for the five-way pad: 2, 4, 6 and 8
// are the directions, 5 the centre button.
constexpr int32_t kKeypadUp = '2';
constexpr int32_t kKeypadLeft = '4';
constexpr int32_t kKeypadAction = '5';
constexpr int32_t kKeypadRight = '6';
constexpr int32_t kKeypadDown = '8';

// The action key in all its forms: the action code itself (Enter, the soft
// key, a tap), the keypad's centre, the space bar and a typed line feed. The
// swing starts and stops on any of them.
inline bool isActionKey(int32_t code) {
  return code == kKeyAction || code == kKeypadAction || code == kKeySpace || code == kKeyLineFeed;
}

// The digit shortcuts the game's screens show in their key help.
constexpr int32_t kKeyHelpToggle = '0';  // key help on or off, as the second soft key
constexpr int32_t kKeyClubList = '1';    // aiming: the club list
constexpr int32_t kKeyZoomIn = '1';      // the map: closer
constexpr int32_t kKeyZoomOut = '3';     // the map: farther
constexpr int32_t kKeyMap = '7';         // aiming and in flight: the overhead map
constexpr int32_t kKeyMenu = '9';        // aiming: the menu; the map: back to aiming
constexpr int32_t kKeyAids = '3';         // aiming: the shot aids on or off
constexpr int32_t kKeyShorterPutt = '*';  // aiming: the putter's range a step shorter
constexpr int32_t kKeyLongerPutt = '#';   // aiming: the putter's range a step longer
