// web_info.h -- what the page and its tests may read of the game (tolvane_info), each question named once.
#pragma once

#include <cstdint>

// X(name, number, what it answers). The browser's tests read the same
// names from web-names.mjs, which the native build writes from this list
// (tools/web/web_names.cpp); the numbers are only the call's argument.
#define TOLVANE_WEB_INFO(X)                                                          \
  X(State, 0, "the game's state (the State names below)")                            \
  X(SoundOff, 1, "1 when sound is off")                                              \
  X(HoleIndex, 2, "the hole played, from 0")                                         \
  X(Strokes, 3, "strokes on this hole")                                              \
  X(RoundStrokes, 4, "strokes in the round")                                         \
  X(GameWidth, 5, "the game's width in game pixels")                                 \
  X(GameHeight, 6, "the game's height in game pixels")                               \
  X(ReplayResult, 7, "-1 no replay or not over, 0 played to its end, 1 out of step") \
  X(Running, 8, "1 while the game loop runs")                                        \
  X(PocketPC, 9, "1 on the touch-screen handheld")                                   \
  X(MenuShown, 10, "1 while the menu is on the screen")                              \
  X(Step, 11, "device pixels per game pixel")                                       \
  X(MapScale, 12, "the map's scale (Q15, 0x8000 = 1.0), -1 with no map")            \
  X(MapLeft, 13, "the map's left edge on the screen, in game pixels")                \
  X(MapTop, 14, "the map's top edge on the screen, in game pixels")

enum class WebInfo : int32_t {
#define TOLVANE_WEB_INFO_ENUM(name, number, what) name = number,
  TOLVANE_WEB_INFO(TOLVANE_WEB_INFO_ENUM)
#undef TOLVANE_WEB_INFO_ENUM
};
