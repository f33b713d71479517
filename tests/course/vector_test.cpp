// vector_test.cpp -- the Vector operations with their exact rounding.
#include "course/vector.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// 1.0 with 15 fraction bits; bare small integers in the cases below are the smallest steps,
// 1/32768 each.
constexpr Fixed kOne = 0x8000;

Ref<Vector> vec(Fixed x, Fixed y, Fixed z) {
  Ref<Vector> v = make<Vector>();
  v->x = x;
  v->y = y;
  v->z = z;
  return v;
}

// Plain values compare by component and print in a failure message, where two Refs stand for
// separate objects.
struct Xyz {
  Fixed x;
  Fixed y;
  Fixed z;
  bool operator==(const Xyz&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Xyz& v) {
  return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
Xyz xyz(const Ref<Vector>& v) { return {v->x, v->y, v->z}; }

TEST(Vector, StartsAtZero) { EXPECT_EQ(xyz(make<Vector>()), (Xyz{0, 0, 0})); }

TEST(Vector, LengthAndApproxLength) {
  struct Case {
    Xyz v;
    Fixed length;
    Fixed approx;
  };
  // The root is cut, not rounded: 1.732 * 32768 = 56755.8 gives 56755. The estimate can err either
  // way: 164864 is about 0.6% above 5.0, while 52224 is about 8% below the true length.
  const Case cases[] = {
      {{3 * kOne, 4 * kOne, 0}, 163840, 164864},
      {{0, 3 * kOne, 4 * kOne}, 163840, 164864},  // the estimate ignores which component is largest
      {{4 * kOne, 0, 3 * kOne}, 163840, 164864},
      {{-3 * kOne, 0, -4 * kOne}, 163840, 164864},
      {{1, 0, 0}, 0, 1},  // below one unit after the shift: no length
      {{2, 0, 0}, 0, 2},
      {{0, 0, 0}, 0, 0},
      {{kOne, kOne, kOne}, 56755, 52224},
  };
  for (const Case& c : cases) {
    Ref<Vector> v = vec(c.v.x, c.v.y, c.v.z);
    EXPECT_EQ(v->length(), c.length) << c.v;
    EXPECT_EQ(v->approxLength(), c.approx) << c.v;
  }
}

TEST(Vector, NormalizeScalesToOneOrZeroesANullVector) {
  struct Case {
    Xyz v;
    Xyz expected;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 0}},
      {{2, 0, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{3 * kOne, 4 * kOne, 0}, {19659, 26212, 0}},  // scaled by 0x40000000 / 163840 = 6553
      {{0, -5 * kOne, 0}, {0, -32765, 0}},  // the product rounds toward minus infinity
  };
  for (const Case& c : cases) {
    Ref<Vector> v = vec(c.v.x, c.v.y, c.v.z);
    v->normalize();
    EXPECT_EQ(xyz(v), c.expected) << c.v;
  }
  Ref<Vector> v = vec(3 * kOne, 4 * kOne, 0);
  v->normalize();
  // The factor 6553.6 was cut to 6553, so the exact length is 5 * 6553 = 32765, three short of
  // 1.0; hence a tolerance.
  EXPECT_NEAR(v->length(), kOne, 8);
}

TEST(Vector, CrossMultipliesTheNegatedAx) {
  // fixedMul(-1, 1) is -1, while -fixedMul(1, 1) would be 0.
  Ref<Vector> out = make<Vector>();
  out->cross(vec(1, 0, 0), vec(0, 0, 1));
  EXPECT_EQ(xyz(out), (Xyz{0, -1, 0}));
  out->cross(vec(kOne, 0, 0), vec(0, kOne, 0));
  EXPECT_EQ(xyz(out), (Xyz{0, 0, kOne})) << "x cross y is z";
  // The target still holds z = 1.0 from the previous call, so the expected zero also proves that
  // old components are overwritten.
  out->cross(vec(0, kOne, 0), vec(0, 0, kOne));
  EXPECT_EQ(xyz(out), (Xyz{kOne, 0, 0}));
}

TEST(Vector, CrossIntoEitherOperandEqualsCrossIntoASeparateTarget) {
  const Xyz a = {12345, -6789, 40000};
  const Xyz b = {-3, 99999, -7777};
  Ref<Vector> separate = make<Vector>();
  separate->cross(vec(a.x, a.y, a.z), vec(b.x, b.y, b.z));

  Ref<Vector> first = vec(a.x, a.y, a.z);
  // Here the target is also an operand: were x stored before y and z had been worked out from the
  // old x, the result would differ from separate.
  first->cross(first, vec(b.x, b.y, b.z));
  EXPECT_EQ(xyz(first), xyz(separate));

  Ref<Vector> second = vec(b.x, b.y, b.z);
  second->cross(vec(a.x, a.y, a.z), second);
  EXPECT_EQ(xyz(second), xyz(separate));
}

TEST(Vector, ComponentOperations) {
  // The same v runs through all the steps, so each expected value builds on the one before and the
  // order matters.
  Ref<Vector> v = vec(1, -1, 3 * kOne);
  Ref<Vector> other = vec(kOne, -2 * kOne, 5);

  EXPECT_EQ(v->add(2, 3, -kOne), v.get()) << "add returns this";
  EXPECT_EQ(xyz(v), (Xyz{3, 2, 2 * kOne}));

  v->addVector(other);
  EXPECT_EQ(xyz(v), (Xyz{3 + kOne, 2 - 2 * kOne, 2 * kOne + 5}));

  v->subtract(other);
  EXPECT_EQ(xyz(v), (Xyz{3, 2, 2 * kOne}));

  v->addScaled(vec(1, -1, kOne), kOne / 2);  // floor: 1/2 of 1 is 0, of -1 is -1
  EXPECT_EQ(xyz(v), (Xyz{3, 1, 2 * kOne + kOne / 2}));

  // Products are floored here too: 3 * -0.5 = -1.5 becomes -2, and 1 * -0.5 becomes -1.
  v->scale(-kOne / 2);
  EXPECT_EQ(xyz(v), (Xyz{-2, -1, -(kOne + kOne / 4)}));

  v->negate();
  EXPECT_EQ(xyz(v), (Xyz{2, 1, kOne + kOne / 4}));

  v->set(other);
  EXPECT_EQ(xyz(v), (Xyz{kOne, -2 * kOne, 5}));
  other->x = 7;
  EXPECT_EQ(v->x, kOne) << "set copies, it does not share";
}

TEST(Vector, DivideTruncatesEachComponentTowardZero) {
  Ref<Vector> v = vec(-1, 0x10000, -3 * kOne);
  // Dividing -1 by 2.0 gives -0.5, which truncates to 0; scaling by one half would floor it to -1.
  v->divide(2 * kOne);
  EXPECT_EQ(xyz(v), (Xyz{0, kOne, -49152}));
  v->divide(-kOne / 2);
  EXPECT_EQ(xyz(v), (Xyz{0, -2 * kOne, 98304}));
}

TEST(Vector, DotSumsTheFlooredProducts) {
  // Each product is floored to -1 before the sum, giving -3; adding first and shifting once would
  // give -1.
  EXPECT_EQ(vec(1, 1, 1)->dot(vec(-1, -1, -1)), -3);
  EXPECT_EQ(vec(kOne, 2 * kOne, -3 * kOne)->dot(vec(kOne / 2, kOne / 2, kOne / 2)), 0);
  EXPECT_EQ(vec(3 * kOne, 4 * kOne, 0)->dot(vec(3 * kOne, 4 * kOne, 0)), 25 * kOne);
}

}  // namespace
