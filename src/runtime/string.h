// string.h -- immutable 8-bit text, the pool of literal strings, and StringBuffer.
#pragma once

#include <cstdint>

#include "runtime/object.h"

// Immutable text; it never contains a NUL. Characters are bytes, no
// character set is implied.
class String : public Object {
 public:
  // The pooled String with this text, made on first use and never freed.
  // The text is not copied, so it must live for the whole run (a literal).
  static String* literal(const char* text);

  // A String owning a copy of length bytes starting at bytes + offset.
  String(const uint8_t* bytes, int offset, int length);
  ~String() override;

  int length() const;
  Ref<String> substring(int begin) const;  // begin in 0..length()
  bool equals(const String* other) const;
  const char* c_str() const { return text; }

  const char* text = nullptr;  // NUL-terminated
  uint8_t ownsText = 0;        // 1 when text is ours to free
  String* nextLiteral = nullptr;  // next String of the literal pool

 private:
  String() = default;  // pooled literals only
};

// Growable text. The block is always capacity + 1 bytes and
// buffer[length] is always 0.
class StringBuffer : public Object {
 public:
  explicit StringBuffer(const String& initial);
  ~StringBuffer() override;

  void append(const String& s);
  void append(int value);
  Ref<String> toString() const;

  int32_t capacity = 0;
  int32_t length = 0;
  char* buffer = nullptr;

 private:
  void appendChar(char c);
  void grow(int32_t newCapacity);
};
