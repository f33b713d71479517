// web_page.h -- what the game asks of the page around it: presenting, sound, persistence, its options and its notes.
#pragma once

#include <cstdint>
#include <string>

// Each of these is a few lines of JavaScript (web_page.cpp); the page's
// script (page.js) keeps the canvas, the keypad, the audio and the storage.
namespace webPage {

// Shows the rectangle (right and bottom exclusive) of a width x height
// frame of RGBA bytes in the canvas; a new size resizes the canvas (at
// `step` device pixels per game pixel) first.
void present(const uint8_t* rgba, int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
             int32_t bottom, int32_t step, int32_t deviceRatioTimes100);
// Starts the named cue (a new one cuts off the one playing); false only
// when the browser has no Web Audio at all.
bool playSound(const char* name);
// Writes the save folder through to the browser's storage, in the background.
void persistSaves();
// The game has ended (the menu's Exit, or a replay that is over).
void ended(const char* message);
// A round's replay has been written at path: the page offers it as a file to save and names how to share it.
void roundKept(const char* path);

// The address's option of that name: its value, "" when absent or empty.
std::string option(const char* name);

// The page's options, from its address: "pocketpc", "keypad" or "" (the
// device the browser looks like); the replay file fetched before start, or
// ""; "?bench"; "?scale=N" (0: none); "?fast" (a replay as fast as it goes).
std::string device();
std::string replayFile();
bool bench();
int32_t forcedScale();
bool fastReplay();
// The room the page leaves the game, in CSS pixels, and devicePixelRatio x 100.
int32_t roomWidth();
int32_t roomHeight();
int32_t deviceRatioTimes100();
// On a touch screen, the screen's shorter side in CSS pixels; 0 elsewhere.
int32_t touchScreenShortSide();
// A line in the page's log (and the console).
void note(const char* line);

// The wall clock in milliseconds, and a yield to the browser for at least ms.
double nowMs();
void yieldFor(int32_t ms);

}  // namespace webPage
