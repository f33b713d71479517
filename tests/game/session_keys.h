// session_keys.h -- what a scripted player of the headless game types to aim, and the saved game it resumes from.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/golf.h"

namespace session_keys {

constexpr int32_t kAimStep = 128;  // angle units a Left or Right key turns
// The key queue holds nine codes: turn by at most this many steps a frame.
constexpr int kTurnsPerFrame = 8;

// The angle from the ball to a world point, as the launch reads aimAngle: 0 up the map, a quarter turn to the right.
inline int32_t angleTo(Golf& g, Fixed x, Fixed z) {
  double dx = (x - g.ballSprite->getWorldX()) / 32768.0;
  double dz = (z - g.ballSprite->getWorldZ()) / 32768.0;
  return static_cast<int32_t>(std::lround(std::atan2(dx, -dz) / (2 * M_PI) * 32768)) & 0x7FFF;
}

// The Left or Right keys that square the aim up to the angle, at most a
// queue's worth; none once it is within half a step.
inline std::string turnKeys(Golf& g, int32_t angle) {
  int32_t off = (angle - g.aimAngle) & 0x7FFF;
  if (off > 0x4000) off -= 0x8000;
  int steps = (std::abs(off) + kAimStep / 2 - 1) / kAimStep;
  return std::string(std::min(steps, kTurnsPerFrame), off > 0 ? '6' : '4');
}

// The saved game that resumes at the hole (0-17).
inline void saveHole(const std::string& folder, int32_t hole) {
  std::FILE* f = std::fopen((folder + "tolvane").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const unsigned char bytes[6] = {static_cast<unsigned char>(hole), 0, 0, 0, 0, 0};
  std::fwrite(bytes, 1, 6, f);
  std::fclose(f);
}

}  // namespace session_keys
