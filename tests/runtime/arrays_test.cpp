// arrays_test.cpp -- shared counted array storage, element release order and overlapping arrayCopy.
#include "runtime/arrays.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Logs its id into a shared list when destroyed, to show the release order.
class Tagged : public Object {
 public:
  // The log is borrowed, not owned, and the destructor writes to it. Each test therefore declares
  // its log before the arrays and handles that hold Tagged objects, so the log is destroyed after
  // them.
  Tagged(int id, std::vector<int>* log) : id_(id), log_(log) {}
  ~Tagged() override { log_->push_back(id_); }

 private:
  int id_;
  std::vector<int>* log_;
};

// A length of zero allocates neither elements nor a count. Code that copies or releases an array
// must therefore accept a null cell, and a default-constructed array is in the same state.
TEST(Arrays, EmptyArrayOwnsNothingAndCopiesEmpty) {
  IntArray empty(0);
  EXPECT_EQ(empty.cell, nullptr);
  EXPECT_EQ(empty.data, nullptr);
  EXPECT_EQ(empty.length, 0);
  IntArray copy = empty;
  EXPECT_EQ(copy.cell, nullptr);
  EXPECT_EQ(copy.data, nullptr);
  EXPECT_EQ(copy.length, 0);
  IntArray def;
  EXPECT_EQ(def.cell, nullptr);
}

TEST(Arrays, NewElementsAreZero) {
  ByteArray bytes(7);
  ShortArray shorts(5);
  IntArray ints(9);
  RefArray<Tagged> refs(3);
  for (int i = 0; i < bytes.length; ++i) EXPECT_EQ(bytes.data[i], 0) << "byte " << i;
  for (int i = 0; i < shorts.length; ++i) EXPECT_EQ(shorts.data[i], 0) << "short " << i;
  for (int i = 0; i < ints.length; ++i) EXPECT_EQ(ints.data[i], 0) << "int " << i;
  for (int i = 0; i < refs.length; ++i) EXPECT_EQ(refs.data[i], nullptr) << "handle " << i;
  // The count starts at one, for the array record that made the block.
  EXPECT_EQ(*ints.cell, 1);
}

TEST(Arrays, CopiesShareTheBlockAndCountIt) {
  // The first record lives on the heap so that the test can end its life with delete while the
  // copy is still in scope.
  IntArray* first = new IntArray(4);
  IntArray copy = *first;
  EXPECT_EQ(copy.cell, first->cell);
  EXPECT_EQ(copy.data, first->data);
  EXPECT_EQ(copy.length, 4);
  EXPECT_EQ(*copy.cell, 2);
  first->data[3] = 77;
  EXPECT_EQ(copy.data[3], 77) << "writing through one copy is seen by all";
  delete first;
  EXPECT_EQ(*copy.cell, 1);
  EXPECT_EQ(copy.data[3], 77) << "releasing the first record leaves the elements";
}

TEST(Arrays, SelfAssignmentKeepsTheCountAndTheBlock) {
  IntArray a(4);
  a.data[0] = 5;
  int32_t* block = a.data;
  IntArray& alias = a;
  // Both sides are the same record and hold the only count. Releasing the old block before
  // retaining the new one would take the count from 1 to 0 and free the elements being assigned.
  a = alias;
  EXPECT_EQ(a.data, block);
  EXPECT_EQ(a.length, 4);
  ASSERT_NE(a.cell, nullptr);
  EXPECT_EQ(*a.cell, 1);
  EXPECT_EQ(a.data[0], 5);

  IntArray b = a;
  // Here the two records are distinct but share one block. The count must come back to 2, one for
  // a and one for b; a retain without its matching release would leave 3.
  a = b;  // a record assigned a copy of itself
  EXPECT_EQ(*a.cell, 2);
  EXPECT_EQ(a.data, block);
}

TEST(Arrays, AssignmentReleasesTheBlockItReplaces) {
  std::vector<int> log;
  RefArray<Tagged> field(1);
  field.data[0] = make<Tagged>(1, &log);
  {
    RefArray<Tagged> replacement(1);
    replacement.data[0] = make<Tagged>(2, &log);
    // The old block's count falls from 1 to 0, so Tagged 1 is destroyed during the assignment
    // itself. The new block is now counted twice, by field and by replacement, until the inner
    // scope ends.
    field = replacement;
    EXPECT_EQ(log, std::vector<int>{1}) << "the old block's last record went";
    EXPECT_EQ(*field.cell, 2);
  }
  EXPECT_EQ(log, std::vector<int>{1}) << "the field still holds the new block";
  EXPECT_EQ(*field.cell, 1);
}

TEST(Arrays, RefArrayReleasesItsElementsLastToFirstWhenTheBlockGoes) {
  std::vector<int> log;
  RefArray<Tagged>* only = new RefArray<Tagged>(3);
  // Slots 0, 1 and 2 get ids 1, 2 and 3, so the expected log of 3, 2, 1 means that the highest
  // slot is released first.
  for (int i = 0; i < 3; ++i) only->data[i] = make<Tagged>(i + 1, &log);
  RefArray<Tagged>* copy = new RefArray<Tagged>(*only);
  delete only;
  EXPECT_TRUE(log.empty()) << "a copy still shares the block";
  delete copy;
  EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
}

TEST(Arrays, RefArrayElementsHeldElsewhereSurviveTheBlock) {
  std::vector<int> log;
  Ref<Tagged> kept;
  {
    RefArray<Tagged> refs(2);
    refs.data[0] = make<Tagged>(1, &log);
    refs.data[1] = make<Tagged>(2, &log);
    // The handle adds a second count to Tagged 1. When the block goes, that object drops from 2 to
    // 1 and lives on, while Tagged 2 drops from 1 to 0 and is logged.
    kept = refs.data[0];
    EXPECT_EQ(kept->refCount, 2);
  }
  EXPECT_EQ(log, std::vector<int>{2});
  EXPECT_EQ(kept->refCount, 1);
}

TEST(Arrays, ArrayCopyMovesOverlappingRangesIntact) {
  struct Case {
    int srcIndex;
    int dstIndex;
    int count;
    std::vector<int> expected;
  };
  // The first two cases need opposite copying directions. Copying up by two from the front would
  // reread cells already overwritten and give 0, 1, 0, 1, 0, 1 and so on; copying down by two from
  // the back would spoil the data in the same way.
  const Case cases[] = {
      {0, 2, 10, {0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},    // up by two within the block
      {2, 0, 10, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 11}},  // down by two
      {3, 3, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},    // onto itself
      {0, 5, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},    // nothing
  };
  for (const Case& c : cases) {
    IntArray ints(12);
    ByteArray bytes(12);
    for (int i = 0; i < 12; ++i) {
      ints.data[i] = i;
      bytes.data[i] = static_cast<uint8_t>(i);
    }
    arrayCopy(ints.data, c.srcIndex, ints.data, c.dstIndex, c.count);
    // The same indices and count serve both element sizes, so they are measured in elements and
    // not in bytes: a count of 10 moves 40 bytes of ints but 10 bytes here.
    arrayCopy(bytes.data, c.srcIndex, bytes.data, c.dstIndex, c.count);
    std::vector<int> gotInts(ints.data, ints.data + 12);
    std::vector<int> gotBytes(bytes.data, bytes.data + 12);
    EXPECT_EQ(gotInts, c.expected) << "ints " << c.srcIndex << " -> " << c.dstIndex << " x" << c.count;
    EXPECT_EQ(gotBytes, c.expected) << "bytes " << c.srcIndex << " -> " << c.dstIndex << " x" << c.count;
  }
}

TEST(Arrays, ArrayCopyBetweenBlocksTouchesOnlyTheDestinationRange) {
  IntArray src(4);
  IntArray dst(6);
  for (int i = 0; i < 4; ++i) src.data[i] = 100 + i;
  for (int i = 0; i < 6; ++i) dst.data[i] = -1;
  // Source elements 1 to 3 land in cells 2 to 4. The -1 left in cells 0, 1 and 5 shows that
  // neither edge is overrun.
  arrayCopy(src.data, 1, dst.data, 2, 3);
  EXPECT_EQ(std::vector<int>(dst.data, dst.data + 6), (std::vector<int>{-1, -1, 101, 102, 103, -1}));
  EXPECT_EQ(std::vector<int>(src.data, src.data + 4), (std::vector<int>{100, 101, 102, 103}));
}

}  // namespace
