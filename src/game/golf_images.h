// golf_images.h -- where each picture sits in the image library "golf": the art tool writes them in this order, the game and the tests find them here.
#pragma once

#include <cstdint>

namespace golf_images {

constexpr int32_t kTitle = 0;
// The ground texture of surface kind k (1-7) is image k.
constexpr int32_t kFirstTexture = 1;
constexpr int32_t kTextureCount = 7;
constexpr int32_t kFlag = 8;
constexpr int32_t kTree = 9;  // scenery left of the tee
constexpr int32_t kBag = 10;  // scenery right of the tee
constexpr int32_t kBall = 11;
constexpr int32_t kBallShadow = 12;

// Each golfer is a run of frames: the address, the full swing to frame
// kSwingLastFrame, the putting stance, then the putt.
constexpr int32_t kGolferFrames = 23;
constexpr int32_t kFullSwingFrames = 17;  // the address and 16 of the swing
constexpr int32_t kSwingLastFrame = kFullSwingFrames - 1;
constexpr int32_t kPuttStanceFrame = kFullSwingFrames;
constexpr int32_t kPuttFirstFrame = kPuttStanceFrame + 1;
constexpr int32_t kPuttLastFrame = kGolferFrames - 1;
constexpr int32_t kMaleGolfer = kBallShadow + 1;  // his first frame
constexpr int32_t kFemaleGolfer = kMaleGolfer + kGolferFrames;

// The marks of the shot aids, after the golfers.
constexpr int32_t kLandingRing = kFemaleGolfer + kGolferFrames;  // where a full swing lands
constexpr int32_t kAimMarker = kLandingRing + 1;  // runs out from the ball along the aim
constexpr int32_t kSlopeDot = kAimMarker + 1;     // a green's slope, in rows of dots

// The woods' trees, each kind drawn at kTreeSizes heights (kTreeHeights,
// tallest first), then the backdrop round the course and its clouds.
constexpr int32_t kTreeSizes = 4;
constexpr int32_t kTreeHeights[kTreeSizes] = {128, 64, 32, 16};
constexpr int32_t kPine = kSlopeDot + 1;  // its tallest drawing
constexpr int32_t kBroadleaf = kPine + kTreeSizes;
constexpr int32_t kBackdrop = kBroadleaf + kTreeSizes;
constexpr int32_t kClouds = kBackdrop + 1;

// The course view's textures for the edges of the hazards (32 x 32, tiling
// as the ground textures do): water at its shore, the sand in the shade of
// a bunker's lip and on its lit face.
constexpr int32_t kShoreTexture = kClouds + 1;
constexpr int32_t kSandLipTexture = kShoreTexture + 1;
constexpr int32_t kSandFaceTexture = kSandLipTexture + 1;

constexpr int32_t kCount = kSandFaceTexture + 1;

static_assert(kFirstTexture + kTextureCount == kFlag, "the props follow the textures");

}  // namespace golf_images
