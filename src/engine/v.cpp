// v.cpp -- the angle function and the trace operations every engine object inherits.
#include "engine/v.h"

#include "runtime/console.h"
#include "runtime/fixed.h"

namespace {
// The coefficients of the rational atan2 approximation, in turn units (Q15).
// They are exactly 1023 and 5119, not the rounder 1024 and 5120.
constexpr int32_t kAtanCubic = 1023;
constexpr int32_t kAtanLinear = 5119;
constexpr int32_t kEighthTurn = 0x1000;
constexpr int32_t kThreeEighthsTurn = 0x3000;
}  // namespace

int32_t V::angleOf(int32_t dy, int32_t dx) {
  int32_t absY = dy < 0 ? -dy : dy;
  int32_t absX = dx < 0 ? -dx : dx;
  int32_t s = absY + absX;
  if (s == 0) s = 1;
  int32_t r;
  int32_t base;
  if (dx >= 0) {
    r = static_cast<int32_t>((static_cast<int64_t>(dx - absY) << kFixedShift) / s);
    base = kEighthTurn;
  } else {
    r = static_cast<int32_t>((static_cast<int64_t>(dx + absY) << kFixedShift) / s);
    base = kThreeEighthsTurn;
  }
  int32_t cube = fixedMul(fixedMul(r, r), r);
  int32_t a = base + fixedMul(cube, kAtanCubic) - fixedMul(r, kAtanLinear);
  return dy >= 0 ? a : -a;
}

Ref<String> V::debugLabel(int32_t q15) {
  Ref<StringBuffer> text = make<StringBuffer>(*String::literal(" "));
  text->append(q15 >> kFixedShift);
  return text->toString();
}

void V::trace2(Ref<String> message, int32_t a, int32_t b) {
  printText(message);
  printText(String::literal(" "));
  printInt(a);
  printText(String::literal(" "));
  printIntLine(b);
}

void V::trace1(Ref<String> message, int32_t a) {
  printText(message);
  printText(String::literal(" "));
  printIntLine(a);
}

void V::trace(Ref<String> message) { printLine(message); }
