// window_icon.h -- the window's icon: the data folder's "tolvane.png", read with libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

struct IconPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width x height pixels, 4 bytes each, rows top-down
};

// False (and `icon` untouched) when the file is missing or not a PNG.
bool loadIconPixels(const std::string& path, IconPixels* icon);

// Gives the window the icon in the file; a missing or broken file leaves the
// default icon. Window thread.
void setWindowIcon(SDL_Window* window, const std::string& path);
