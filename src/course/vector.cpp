// vector.cpp -- the Q15 vector operations, rounded exactly as the ball's flight depends on.
#include "course/vector.h"

#include <cstdint>

Vector* Vector::add(Fixed dx, Fixed dy, Fixed dz) {
  x += dx;
  y += dy;
  z += dz;
  return this;
}

void Vector::addVector(Ref<Vector> v) { add(v->x, v->y, v->z); }

// All six products are taken before any component is written, so the target
// may be one of the operands. The y term multiplies the negated a.x, which
// can differ by one unit from negating the product.
void Vector::cross(Ref<Vector> a, Ref<Vector> b) {
  Fixed yz = fixedMul(a->y, b->z);
  Fixed zy = fixedMul(a->z, b->y);
  Fixed xz = fixedMul(-a->x, b->z);
  Fixed zx = fixedMul(a->z, b->x);
  Fixed xy = fixedMul(a->x, b->y);
  Fixed yx = fixedMul(a->y, b->x);
  x = yz - zy;
  y = xz + zx;
  z = xy - yx;
}

void Vector::divide(Fixed s) {
  x = fixedDiv(x, s);
  y = fixedDiv(y, s);
  z = fixedDiv(z, s);
}

Fixed Vector::dot(Ref<Vector> v) { return fixedMul(x, v->x) + fixedMul(y, v->y) + fixedMul(z, v->z); }

Fixed Vector::length() {
  int64_t squares = static_cast<int64_t>(x) * x + static_cast<int64_t>(y) * y + static_cast<int64_t>(z) * z;
  return fixedSqrt(squares >> kFixedShift);
}

Fixed Vector::approxLength() {
  Fixed a = x < 0 ? -x : x;
  Fixed b = y < 0 ? -y : y;
  Fixed c = z < 0 ? -z : z;
  Fixed high = a > b ? a : b;
  Fixed low = a > b ? b : a;
  Fixed mid;
  if (c > high) {
    mid = high;
    high = c;
  } else if (c > low) {
    mid = c;
  } else {
    mid = low;
    low = c;
  }
  return high + ((mid * 11) >> 5) + (low >> 2);
}

void Vector::addScaled(Ref<Vector> v, Fixed s) {
  x += fixedMul(v->x, s);
  y += fixedMul(v->y, s);
  z += fixedMul(v->z, s);
}

void Vector::scale(Fixed s) {
  x = fixedMul(x, s);
  y = fixedMul(y, s);
  z = fixedMul(z, s);
}

void Vector::negate() {
  x = -x;
  y = -y;
  z = -z;
}

void Vector::normalize() {
  Fixed l = length();
  if (l <= 1) {
    x = 0;
    y = 0;
    z = 0;
    return;
  }
  scale(fixedReciprocal(l));
}

void Vector::set(Ref<Vector> v) {
  x = v->x;
  y = v->y;
  z = v->z;
}

void Vector::subtract(Ref<Vector> v) { add(-v->x, -v->y, -v->z); }
