// surface_code.cpp -- surface kind and height byte to fill colour: which bytes are non-zero says the kind, one of them is the height.
#include "course/surface_code.h"

namespace course_builder {

namespace {

// The bytes that only mark a kind carry no height; any non-zero value does.
// Mid values keep the drawing readable in an ordinary viewer.
constexpr uint8_t kMark = 0x80;

}  // namespace

int kindByName(const std::string& name) {
  if (name == "deeprough" || name == "trees") return kSurfaceDeepRough;
  if (name == "fairway") return kSurfaceFairway;
  if (name == "water") return kSurfaceWater;
  if (name == "green") return kSurfacePuttingGreen;
  if (name == "tee") return kSurfaceTee;
  if (name == "sand" || name == "bunker") return kSurfaceSand;
  if (name == "rough") return kSurfaceRough;
  return 0;
}

const char* kindName(int kind) {
  switch (kind) {
    case kSurfaceDeepRough: return "deeprough";
    case kSurfaceFairway: return "fairway";
    case kSurfaceWater: return "water";
    case kSurfacePuttingGreen: return "green";
    case kSurfaceTee: return "tee";
    case kSurfaceSand: return "sand";
    case kSurfaceRough: return "rough";
    default: return "?";
  }
}

swf::Colour colourOf(int kind, int heightByte) {
  uint8_t h = static_cast<uint8_t>(heightByte);
  switch (kind) {
    case kSurfaceDeepRough: return {h, 0, 0, 0xFF};         // red only: height in red
    case kSurfaceFairway: return {0, h, 0, 0xFF};           // green only: height in green
    case kSurfaceWater: return {0, 0, h, 0xFF};             // blue only: height in blue
    case kSurfacePuttingGreen: return {0, kMark, h, 0xFF};  // green and blue: height in blue
    case kSurfaceTee: return {kMark, 0, h, 0xFF};           // red and blue: height in blue
    case kSurfaceSand: return {h, kMark, 0, 0xFF};          // red and green: height in red
    default: return {kMark, kMark, h, 0xFF};                // all three: height in blue
  }
}

int32_t colourValue(const swf::Colour& colour) {
  return static_cast<int32_t>(colour.red) << 16 | static_cast<int32_t>(colour.green) << 8 | colour.blue;
}

}  // namespace course_builder
