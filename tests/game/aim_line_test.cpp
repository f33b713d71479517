// aim_line_test.cpp -- the map's aim line drawn at every map scale and place: every pixel of it inside its own box, none lost.
#include "game/aim_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kFrame = 320;
constexpr int32_t kBackground = static_cast<int32_t>(0xFF204020);

struct LineCase {
  const char* name;
  Fixed x0, z0, x1, z1;  // map pixels, Q15
};

// Nearly upright and nearly level lines are the ones whose box is a pixel or
// two across: hole 1's second shot aims 0.53 map pixels right over 148 up.
constexpr LineCase kLines[] = {
    {"nearly upright", 40 << 15, 150 << 15, (40 << 15) + 17313, 2 << 15},
    {"upright", 40 << 15, 150 << 15, 40 << 15, 2 << 15},
    {"nearly level", 2 << 15, 40 << 15, 140 << 15, (40 << 15) - 9000},
    {"diagonal", (10 << 15) + 5000, 140 << 15, (130 << 15) + 11, (20 << 15) + 20000},
};

// The map's smallest fitted scale (1/32), the zoom-out limit, a 240 x 320
// fit, and 1 and 2.
constexpr Fixed kScales[] = {0x400, 0x1000, 27352, 0x8000, 0x10000};
// Where the map lies on the screen: whole pixels and fractions of one.
constexpr Fixed kOffsets[] = {0, 0x2000, 0x4000, 0x7FFF};

TEST(AimLineDraw, EveryScaleAndPlaceDrawsTheWholeLineInsideItsBox) {
  for (const LineCase& line : kLines) {
    for (Fixed scale : kScales) {
      for (Fixed offset : kOffsets) {
        const std::string where = std::string(line.name) + " at scale " + std::to_string(scale) + ", offset " +
                                  std::to_string(offset);
        Ref<Vsprite> map = make<Vsprite>();  // a group, as the map's markers hang from it
        map->setPositionFixed((4 << 15) + offset, (4 << 15) + offset);
        map->setScale(scale);
        Ref<AimLine> aim = make<AimLine>();
        aim->placeBetween(line.x0, line.z0, line.x1, line.z1);
        map->appendChild(aim);
        map->layout(0, 0, kFixedOne);

        IntArray pixels(kFrame * kFrame);
        for (int32_t i = 0; i < pixels.length; ++i) pixels[i] = kBackground;
        map->draw(pixels, kFrame, kFrame, 0, 0, kFrame, kFrame);

        int32_t drawn = 0, outside = 0;
        for (int32_t py = 0; py < kFrame; ++py) {
          for (int32_t px = 0; px < kFrame; ++px) {
            if (pixels[py * kFrame + px] != AimLine::kLineColour) continue;
            ++drawn;
            if (px < aim->left || px >= aim->right || py < aim->top || py >= aim->bottom) ++outside;
          }
        }
        // One pixel a step along the longer axis: as many as the line is long
        // on the screen, and at least the ball's own.
        int64_t dx = std::llabs(static_cast<int64_t>(line.x1) - line.x0);
        int64_t dz = std::llabs(static_cast<int64_t>(line.z1) - line.z0);
        int64_t longer = ((dx > dz ? dx : dz) * scale) >> 30;
        EXPECT_GE(drawn, longer > 0 ? longer : 1) << where << ": pixels of the line lost";
        // The box is what a change of the line redraws: a pixel outside it would stay on the screen.
        EXPECT_EQ(outside, 0) << where << ": pixels outside the line's box";

        // The ball's end is where the ball's marker stands.
        int64_t bx = ((4LL << 15) + offset + ((static_cast<int64_t>(line.x0) * scale) >> 15)) >> 15;
        int64_t by = ((4LL << 15) + offset + ((static_cast<int64_t>(line.z0) * scale) >> 15)) >> 15;
        bool nearBall = false;
        for (int64_t y = by - 1; y <= by + 1; ++y)
          for (int64_t x = bx - 1; x <= bx + 1; ++x)
            if (x >= 0 && y >= 0 && x < kFrame && y < kFrame && pixels[y * kFrame + x] == AimLine::kLineColour)
              nearBall = true;
        EXPECT_TRUE(nearBall) << where << ": the line does not start at the ball";
        map->dismantle();
      }
    }
  }
}

}  // namespace
