// textures.h -- the seven ground textures: 32 x 32, tiling without seams, one per surface kind.
#pragma once

#include <string>

#include "canvas.h"
#include "course/surface_kind.h"

constexpr int kTextureSize = 32;

Canvas drawTexture(int kind, const std::string& paletteFile);
