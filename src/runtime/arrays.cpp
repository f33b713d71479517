// arrays.cpp -- what an array does when its block cannot be had.
#include "runtime/arrays.h"

#include <cstdio>

namespace array_detail {
void outOfMemory() {
  std::fputs("tolvane: out of memory\n", stderr);
  std::abort();
}
}  // namespace array_detail
