// string.cpp -- Strings, the literal pool and StringBuffer growth.
#include "runtime/string.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Head of the pool of literal Strings; the newest literal is found first.
String* literalPool = nullptr;

// Literals are never freed, so the first of them live in static storage
// (zero-filled, as every object's block is): the first use of a fixed text
// in the middle of play allocates nothing. The game has about a hundred.
constexpr int32_t kStaticLiterals = 512;
alignas(String) unsigned char staticLiterals[kStaticLiterals][sizeof(String)];
int32_t staticLiteralsUsed = 0;

char* allocText(size_t bytes) {
  char* block = static_cast<char*>(std::calloc(1, bytes));
  if (!block) std::abort();
  return block;
}

}  // namespace

String* String::literal(const char* text) {
  for (String* s = literalPool; s; s = s->nextLiteral) {
    if (std::strcmp(s->text, text) == 0) return s;
  }
  String* s = staticLiteralsUsed < kStaticLiterals ? ::new (staticLiterals[staticLiteralsUsed++]) String()
                                                    : new String();
  s->refCount = 1;  // the pool's own count: a literal is never destroyed
  s->text = text;
  s->ownsText = 0;
  s->nextLiteral = literalPool;
  literalPool = s;
  return s;
}

String::String(const uint8_t* bytes, int offset, int length) {
  char* copy = allocText(static_cast<size_t>(length) + 1);
  if (length > 0) std::memcpy(copy, bytes + offset, static_cast<size_t>(length));
  text = copy;
  ownsText = 1;
}

String::~String() {
  if (ownsText) std::free(const_cast<char*>(text));
}

int String::length() const { return static_cast<int>(std::strlen(text)); }

Ref<String> String::substring(int begin) const {
  return make<String>(reinterpret_cast<const uint8_t*>(text), begin, length() - begin);
}

bool String::equals(const String* other) const {
  if (other == this) return true;
  return other && std::strcmp(text, other->text) == 0;
}

StringBuffer::StringBuffer(const String& initial) {
  capacity = 10;
  buffer = allocText(11);
  append(initial);
}

StringBuffer::~StringBuffer() { std::free(buffer); }

void StringBuffer::grow(int32_t newCapacity) {
  char* block = allocText(static_cast<size_t>(newCapacity) + 1);
  std::memcpy(block, buffer, static_cast<size_t>(length) + 1);
  std::free(buffer);
  buffer = block;
  capacity = newCapacity;
}

void StringBuffer::appendChar(char c) {
  if (length + 1 > capacity) grow(length + 11);
  buffer[length++] = c;
  buffer[length] = 0;
}

void StringBuffer::append(const String& s) {
  int32_t n = s.length();
  if (length + n > capacity) grow(length + n + 10);
  for (int32_t i = 0; i < n; ++i) appendChar(s.text[i]);
}

void StringBuffer::append(int value) {
  char digits[12];
  int count = 0;
  // Work in negative numbers so that the most negative int converts too.
  int32_t v = value < 0 ? value : -value;
  do {
    digits[count++] = static_cast<char>('0' - v % 10);
    v /= 10;
  } while (v != 0);
  if (value < 0) appendChar('-');
  while (count > 0) appendChar(digits[--count]);
}

Ref<String> StringBuffer::toString() const {
  return make<String>(reinterpret_cast<const uint8_t*>(buffer), 0, length);
}
