// object_test.cpp -- the counting rules of Ref<T>: retain, release, self-assignment and recursive release.
#include "runtime/object.h"

#include <gtest/gtest.h>

namespace {

// Counts its own destructions, so a test sees exactly when the last handle went.
class Probe : public Object {
 public:
  explicit Probe(int* destroyed) : destroyed_(destroyed) {}
  ~Probe() override { ++*destroyed_; }

  Ref<Probe> held;  // lets a probe own another one
  int32_t untouched;  // no constructor sets it: it must start zero

 private:
  int* destroyed_;
};

TEST(Ref, MakeCopyAndDropCountTheHandles) {
  int destroyed = 0;
  Ref<Probe> first = make<Probe>(&destroyed);
  EXPECT_EQ(first->refCount, 1);
  {
    Ref<Probe> copy = first;
    EXPECT_EQ(first->refCount, 2);
    Ref<Probe> fromRaw(first.get());
    EXPECT_EQ(first->refCount, 3);
  }
  EXPECT_EQ(first->refCount, 1);
  EXPECT_EQ(destroyed, 0);
  first = nullptr;
  EXPECT_EQ(destroyed, 1);
}

TEST(Ref, NewObjectsAreZeroFilled) {
  int destroyed = 0;
  Ref<Probe> p = make<Probe>(&destroyed);
  EXPECT_EQ(p->untouched, 0);
  EXPECT_EQ(p->held, nullptr);
}

TEST(Ref, SelfAssignmentAtCountOneKeepsTheObject) {
  int destroyed = 0;
  Ref<Probe> p = make<Probe>(&destroyed);
  Ref<Probe>& alias = p;
  p = alias;
  EXPECT_EQ(destroyed, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->refCount, 1);
  p = p.get();  // the object the handle already holds, as a raw pointer
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(p->refCount, 1);
}

// The old object holds the only other count of the new one: releasing the
// old one first would destroy the new one before it is stored.
TEST(Ref, AssignmentRetainsTheNewObjectBeforeReleasingTheOld) {
  int outerDestroyed = 0;
  int innerDestroyed = 0;
  Ref<Probe> handle = make<Probe>(&outerDestroyed);
  handle->held = make<Probe>(&innerDestroyed);
  handle = handle->held;
  EXPECT_EQ(outerDestroyed, 1);
  EXPECT_EQ(innerDestroyed, 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->refCount, 1);
}

TEST(Ref, DestroyingAnObjectReleasesWhatItHoldsRecursively) {
  int destroyed = 0;
  Ref<Probe> head = make<Probe>(&destroyed);
  head->held = make<Probe>(&destroyed);
  head->held->held = make<Probe>(&destroyed);
  Ref<Probe> tail = head->held->held;
  head = nullptr;
  EXPECT_EQ(destroyed, 2) << "the tail is still held outside the chain";
  EXPECT_EQ(tail->refCount, 1);
  tail = nullptr;
  EXPECT_EQ(destroyed, 3);
}

TEST(Ref, NullHandlesAssignReleaseAndCompareQuietly) {
  Ref<Probe> a;
  Ref<Probe> b = nullptr;
  a = b;
  a = nullptr;
  EXPECT_FALSE(a);
  EXPECT_EQ(a, b);
  int destroyed = 0;
  Ref<Probe> p = make<Probe>(&destroyed);
  Ref<Probe> q = p;
  Ref<Object> asBase = p;
  EXPECT_EQ(p, q) << "handles compare the objects they hold";
  EXPECT_TRUE(asBase == p);
  EXPECT_NE(p, a);
  EXPECT_EQ(p->refCount, 3);
}

TEST(Ref, MovingHandsTheCountOver) {
  int destroyed = 0;
  Ref<Probe> a = make<Probe>(&destroyed);
  Ref<Probe> b = static_cast<Ref<Probe>&&>(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b->refCount, 1);
  Ref<Probe> c = make<Probe>(&destroyed);
  c = static_cast<Ref<Probe>&&>(b);
  EXPECT_EQ(destroyed, 1) << "the object c held before is released";
  EXPECT_EQ(c->refCount, 1);
}

}  // namespace
