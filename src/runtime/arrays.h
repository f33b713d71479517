// arrays.h -- typed arrays with shared, counted storage, and arrayCopy.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/object.h"

namespace array_detail {
[[noreturn]] void outOfMemory();
}  // namespace array_detail

// An array record: a count cell shared by every copy, the element block and
// the length. Records are values; copies share the block and whoever
// releases the last record frees it. Elements start zero (null handles).
template <class E>
class Array {
 public:
  Array() = default;
  explicit Array(int32_t n) {
    if (n <= 0) return;
    cell = new int32_t(1);
    data = static_cast<E*>(std::calloc(static_cast<size_t>(n), sizeof(E)));
    if (!data) array_detail::outOfMemory();
    // A null handle and a zero number are both all-zero bytes, so the
    // zero-filled block already holds valid elements of either kind.
    length = n;
  }
  Array(const Array& other) { take(other); }
  Array(Array&& other) noexcept : cell(other.cell), data(other.data), length(other.length) {
    other.cell = nullptr;
    other.data = nullptr;
    other.length = 0;
  }
  ~Array() { releaseBlock(); }

  // Counts the other record in before letting go of the own block, so
  // assigning a record to itself (or to a copy) keeps the block alive. The
  // other record's fields are read first: when it is this very record,
  // releasing clears them.
  Array& operator=(const Array& other) {
    int32_t* otherCell = other.cell;
    E* otherData = other.data;
    int32_t otherLength = other.length;
    if (otherCell) ++*otherCell;
    releaseBlock();
    cell = otherCell;
    data = otherData;
    length = otherLength;
    return *this;
  }
  Array& operator=(Array&& other) noexcept {
    if (this != &other) {
      releaseBlock();
      cell = other.cell;
      data = other.data;
      length = other.length;
      other.cell = nullptr;
      other.data = nullptr;
      other.length = 0;
    }
    return *this;
  }

  // Unchecked in release builds: every user keeps its indexes within length.
  E& operator[](int32_t i) const {
    assert(i >= 0 && i < length);
    return data[i];
  }
  bool empty() const { return length == 0; }

  int32_t* cell = nullptr;  // records sharing the block; null when empty
  E* data = nullptr;
  int32_t length = 0;

 private:
  void take(const Array& other) {
    if (other.cell) ++*other.cell;
    cell = other.cell;
    data = other.data;
    length = other.length;
  }
  void releaseBlock() {
    if (!cell) return;
    if (--*cell == 0) freeBlock();
    cell = nullptr;
    data = nullptr;
    length = 0;
  }
  // Out of line on purpose: when two records of one block die in the same
  // function, g++ inlines both releases and cannot see that only the second
  // reaches zero, and warns of a use after free that cannot happen.
  [[gnu::noinline]] void freeBlock() {
    delete cell;
    // Handles are released from the last element to the first.
    for (int32_t i = length - 1; i >= 0; --i) data[i].~E();
    std::free(data);
  }
};

using ByteArray = Array<uint8_t>;
using ShortArray = Array<int16_t>;
using IntArray = Array<int32_t>;
template <class T>
using RefArray = Array<Ref<T>>;

// Overlapping-safe element moves between blocks (or within one block).
inline void arrayCopy(const int32_t* src, int32_t srcIndex, int32_t* dst, int32_t dstIndex,
                      int32_t count) {
  if (count > 0) std::memmove(dst + dstIndex, src + srcIndex, static_cast<size_t>(count) * 4);
}
inline void arrayCopy(const uint8_t* src, int32_t srcIndex, uint8_t* dst, int32_t dstIndex,
                      int32_t count) {
  if (count > 0) std::memmove(dst + dstIndex, src + srcIndex, static_cast<size_t>(count));
}
