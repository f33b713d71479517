// textures.h -- the seven ground textures: 32 x 32, tiling without seams, one per surface kind.
#pragma once

#include <string>

#include "canvas.h"
#include "course/surface_kind.h"

constexpr int kTextureSize = 32;

Canvas drawTexture(int kind, const std::string& paletteFile);

// The course view's textures for the hazards' edges, tiling like the
// ground textures: water at its shore, sand under a bunker's lip and on
// its face.
enum class EdgeTexture { kShore, kSandLip, kSandFace };
Canvas drawEdgeTexture(EdgeTexture which, const std::string& paletteFile);
