// aim_line.cpp -- the map's aim line: its box from its two ends and the pixels it draws, and a one-pixel line drawn across the map at any scale.
#include "game/aim_line.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/integers.h"

AimLine::AimLine() { setColour(kLineColour); }

void AimLine::placeBetween(Fixed x0, Fixed z0, Fixed x1, Fixed z1) {
  Fixed boxX = minOf(x0, x1);
  Fixed boxY = minOf(z0, z1);
  setPositionFixed(boxX, boxY);
  startX = x0 - boxX;
  startY = z0 - boxY;
  endX = x1 - boxX;
  endY = z1 - boxY;
  // One pixel more each way than the ends lie apart, so that the box holds
  // the last pixel of the line; a width of 0 would make it a group.
  setSize((std::abs(x1 - x0) >> kFixedShift) + 2, (std::abs(z1 - z0) >> kFixedShift) + 2);
}

int32_t AimLine::stateHash(int32_t absX, int32_t absY, int32_t absScale) {
  // A line turned within the same box changes neither size nor place.
  // Unsigned: the sum wraps.
  uint32_t h = static_cast<uint32_t>(Vsprite::stateHash(absX, absY, absScale));
  h += static_cast<uint32_t>(startX) * 3u + static_cast<uint32_t>(startY) * 5u + static_cast<uint32_t>(endX) * 7u +
       static_cast<uint32_t>(endY) * 11u;
  return static_cast<int32_t>(h);
}

void AimLine::computeBounds(int32_t absX, int32_t absY, int32_t absScale) {
  Vsprite::computeBounds(absX, absY, absScale);
  // A box takes the pixels from the ceiling of its left edge, the line the
  // pixel each of its points falls in: a line under a pixel across (one aimed
  // straight up the map) fell left of its own box and was clipped away. The
  // box grows to the pixels the line draws, which is also what a change of
  // the line redraws.
  int64_t x0 = drawX + fixedMul(startX, drawScale);
  int64_t y0 = drawY + fixedMul(startY, drawScale);
  int64_t x1 = drawX + fixedMul(endX, drawScale);
  int64_t y1 = drawY + fixedMul(endY, drawScale);
  int32_t lineLeft = static_cast<int32_t>((x0 < x1 ? x0 : x1) >> kFixedShift);
  int32_t lineTop = static_cast<int32_t>((y0 < y1 ? y0 : y1) >> kFixedShift);
  int32_t lineRight = static_cast<int32_t>((x0 > x1 ? x0 : x1) >> kFixedShift) + 1;
  int32_t lineBottom = static_cast<int32_t>((y0 > y1 ? y0 : y1) >> kFixedShift) + 1;
  if (lineLeft < left) left = lineLeft;
  if (lineTop < top) top = lineTop;
  if (lineRight > right) right = lineRight;
  if (lineBottom > bottom) bottom = lineBottom;
}

void AimLine::draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t, int32_t r,
                   int32_t b) {
  // Screen ends in Q15 pixels; the line steps one pixel along its longer axis.
  int64_t x0 = drawX + fixedMul(startX, drawScale);
  int64_t y0 = drawY + fixedMul(startY, drawScale);
  int64_t dx = static_cast<int64_t>(fixedMul(endX, drawScale)) - fixedMul(startX, drawScale);
  int64_t dy = static_cast<int64_t>(fixedMul(endY, drawScale)) - fixedMul(startY, drawScale);
  int64_t longer = std::max(std::llabs(dx), std::llabs(dy));
  int64_t steps = (longer >> kFixedShift) + 1;
  for (int64_t i = 0; i <= steps; ++i) {
    int64_t px = (x0 + dx * i / steps) >> kFixedShift;
    int64_t py = (y0 + dy * i / steps) >> kFixedShift;
    if (px < l || px >= r || py < t || py >= b) continue;
    fillRect(pixels, stride, bufferHeight, static_cast<int32_t>(px), static_cast<int32_t>(py),
             static_cast<int32_t>(px) + 1, static_cast<int32_t>(py) + 1, colour);
  }
}
