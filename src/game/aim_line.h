// aim_line.h -- AimLine, the thin line on the overhead map from the ball along the aim, as long as the club carries.
#pragma once

#include <cstdint>

#include "runtime/fixed.h"
#include "engine/vsprite.h"

// A child of the map: its position is the top-left corner of the line's
// box in map pixels (Q15, as every map marker), and it draws a one-pixel
// line between its two ends whatever the map's scale. Made once at set-up;
// placing it allocates nothing.
class AimLine : public Vsprite {
 public:
  static constexpr int32_t kLineColour = static_cast<int32_t>(0xFFFFFFFF);

  AimLine();
  // From (x0, z0) to (x1, z1), world units (one map pixel is 1 << kFixedShift).
  void placeBetween(Fixed x0, Fixed z0, Fixed x1, Fixed z1);
  int32_t stateHash(int32_t absX, int32_t absY, int32_t absScale) override;
  void computeBounds(int32_t absX, int32_t absY, int32_t absScale) override;
  void draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t, int32_t r,
            int32_t b) override;

  // The two ends relative to the box's corner, Q15 map pixels.
  Fixed startX = 0, startY = 0, endX = 0, endY = 0;
};
