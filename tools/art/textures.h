// textures.h -- the seven ground textures: 32 x 32, tiling without seams, one per surface kind.
#pragma once

#include <string>

#include "canvas.h"

// Surface kinds, which are also the textures' image numbers: 3 water and 4
// the putting surface are fixed by the course files; the others are ours.
enum SurfaceKind { kDeepRough = 1, kFairway = 2, kWater = 3, kPuttingGreen = 4, kTee = 5, kSand = 6, kRough = 7 };

constexpr int kTextureSize = 32;

Canvas drawTexture(int kind, const std::string& paletteFile);
