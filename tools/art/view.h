// view.h -- the course view's camera at the first aim of a hole, for drawing sprites at the size the game shows them.
#pragma once

// The course view projects a point at distance d ahead of its camera with a
// focal length of 512 pixels; the camera stands 371348 (11 1/3 units) behind
// the ball, at 141986 (4 1/3 units) over the ground on a screen 300 or more
// rows high such as 240 x 320. A sprite placed at the ball is therefore shown
// at 512 / (11 1/3) = 45.2 pixels per world unit.
constexpr double kFocalLength = 512.0;
constexpr double kCameraDistance = 371348.0 / 32768.0;
constexpr double kEyeHeight = 141986.0 / 32768.0;
constexpr double kPixelsPerUnitAtBall = kFocalLength / kCameraDistance;
