// surface_code.h -- the fill colour a course drawing gives each surface kind and height byte, the exact inverse of the game's reading of it.
#pragma once

#include <cstdint>
#include <string>

#include "course/surface_kind.h"
#include "swf/swf_writer.h"

namespace course_builder {

// The kind a source names ("rough", "fairway", "water", "green", "tee",
// "sand" or "bunker", "deeprough" or "trees"); 0 for an unknown name.
int kindByName(const std::string& name);
const char* kindName(int kind);

// Height bytes a colour can carry: the height rides in one of the colour's
// bytes, and a zero byte would change which kind the colour reads as.
constexpr int kLowestHeightByte = 1;
constexpr int kHighestHeightByte = 255;

// The colour whose red, green and blue bytes the game reads back as this
// kind at this height byte (1-255).
swf::Colour colourOf(int kind, int heightByte);

// The colour as the game's reader holds it, 0x00RRGGBB.
int32_t colourValue(const swf::Colour& colour);

}  // namespace course_builder
