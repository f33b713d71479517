// object.cpp -- the zero-filled heap every object lives on.
#include "runtime/object.h"

#include <cstdio>
#include <cstdlib>

void* Object::operator new(std::size_t size) {
  void* block = std::calloc(1, size);
  if (!block) {
    std::fputs("tolvane: out of memory\n", stderr);
    std::abort();
  }
  return block;
}

void Object::operator delete(void* block) noexcept { std::free(block); }

void Object::destroy() { delete this; }
