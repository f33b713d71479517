// string_test.cpp -- the literal pool, String copies and comparison, StringBuffer growth and number text.
#include "runtime/string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// strlen leaves out the terminator, so the String has to add its own for its text to be usable as
// a C string.
Ref<String> fromText(const char* text) {
  return make<String>(reinterpret_cast<const uint8_t*>(text), 0, static_cast<int>(std::strlen(text)));
}

// Two separate arrays with equal text: the pool must match them by content.
const char kGolfA[] = "golf-literal-test";
const char kGolfB[] = "golf-literal-test";

TEST(StringLiteral, EqualTextFromTwoPointersIsOneObjectThatOutlivesItsHandles) {
  // If both names had the same address, a pool that compared only pointers would pass the check
  // below as well.
  ASSERT_NE(static_cast<const void*>(kGolfA), static_cast<const void*>(kGolfB));
  String* first = String::literal(kGolfA);
  String* second = String::literal(kGolfB);
  EXPECT_EQ(first, second);
  // The pool keeps the pointer from the first call, so text given to literal() must live as long
  // as the pool does. Both arrays here have static storage.
  EXPECT_EQ(first->text, kGolfA) << "the text is not copied";
  EXPECT_EQ(first->ownsText, 0);
  // literal() returns a raw pointer and adds no count for the caller. Two lookups have been made,
  // yet only the pool's own count is there.
  EXPECT_EQ(first->refCount, 1);
  {
    Ref<String> held = first;
    EXPECT_EQ(first->refCount, 2);
  }
  EXPECT_EQ(first->refCount, 1) << "the pool's own count keeps it alive";
  EXPECT_STREQ(String::literal("golf-literal-test")->text, "golf-literal-test");
}

TEST(StringLiteral, TheNewestLiteralIsAtTheHeadOfThePool) {
  // The two texts are used in no other test here, so their first lookups push them one straight
  // after the other and B's link leads directly to A.
  String* a = String::literal("pool-order-A");
  String* b = String::literal("pool-order-B");
  EXPECT_EQ(b->nextLiteral, a) << "B was pushed in front of A";
  EXPECT_EQ(String::literal("pool-order-A"), a);
  EXPECT_EQ(b->nextLiteral, a) << "a lookup does not reorder the pool";
}

TEST(String, CopiesItsBytesAndKnowsItsLength) {
  uint8_t bytes[] = {'x', 'p', 'u', 't', 't', 'y'};
  // Offset 1 and count 4 pick "putt" out of the middle of the array. The next source byte is 'y'
  // and not a zero, so the String must end the text itself.
  Ref<String> s = make<String>(bytes, 1, 4);
  bytes[1] = 'Q';
  EXPECT_STREQ(s->text, "putt") << "the String owns a copy, not the caller's bytes";
  EXPECT_EQ(s->length(), 4);
  EXPECT_EQ(s->ownsText, 1);
  EXPECT_EQ(s->nextLiteral, nullptr);
  EXPECT_EQ(make<String>(bytes, 0, 0)->length(), 0);
}

TEST(String, SubstringTakesTheRestFromBegin) {
  struct Case {
    int begin;
    const char* expected;
  };
  // A begin equal to the length, 6 here, is valid and gives an empty String rather than null.
  const Case cases[] = {{0, "Eagle!"}, {2, "gle!"}, {5, "!"}, {6, ""}};
  Ref<String> s = fromText("Eagle!");
  for (const Case& c : cases) {
    Ref<String> rest = s->substring(c.begin);
    EXPECT_STREQ(rest->text, c.expected) << "begin " << c.begin;
    EXPECT_EQ(rest->length(), static_cast<int>(std::strlen(c.expected))) << "begin " << c.begin;
    // This holds for begin 0 as well, where the text is equal: handles compare the objects they
    // hold, not their text.
    EXPECT_NE(rest, s) << "a substring is always a new String";
  }
}

TEST(String, EqualsComparesTextAndRefusesNull) {
  Ref<String> golf = fromText("golf");
  struct Case {
    // These are raw pointers that hold no count. The handles declared below keep the Strings alive
    // while the table is used; temporaries would be destroyed before the loop runs.
    const String* other;
    bool expected;
    const char* what;
  };
  Ref<String> sameText = fromText("golf");
  Ref<String> prefix = fromText("gol");
  Ref<String> longer = fromText("golfer");
  Ref<String> empty = fromText("");
  // The prefix and the longer text catch a comparison that stops at the end of the shorter string.
  const Case cases[] = {
      {golf.get(), true, "itself"},
      {sameText.get(), true, "another String with equal text"},
      {String::literal("golf"), true, "the pooled literal"},
      {prefix.get(), false, "a prefix"},
      {longer.get(), false, "a longer text"},
      {empty.get(), false, "the empty text"},
      {nullptr, false, "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(golf->equals(c.other), c.expected) << c.what;
}

TEST(StringBuffer, StartsAtCapacityTenAndGrowsByTheRule) {
  struct Case {
    const char* initial;
    const char* appended;
    int32_t capacityBefore;
    int32_t capacityAfter;
  };
  // The buffer grows only when the new length exceeds the capacity, and then to that new length
  // plus 10. Appending "abc" to ten characters needs 13 and gives 23; appending it to seven needs
  // exactly 10 and changes nothing.
  const Case cases[] = {
      {"", "", 10, 10},
      {"0123456789", "", 10, 10},
      {"0123456789", "x", 10, 21},     // the 11th character: length 10 + 1 + 10
      {"0123456", "abc", 10, 10},      // exactly full
      {"0123456", "abcd", 10, 21},     // one past: 7 + 4 + 10
      {"0123456789", "abc", 10, 23},   // the whole string is made room for at once
      {"0123456789ABC", "", 23, 23},   // the initial text grows the new buffer
  };
  for (const Case& c : cases) {
    Ref<StringBuffer> b = make<StringBuffer>(*fromText(c.initial));
    EXPECT_EQ(b->capacity, c.capacityBefore) << "initial \"" << c.initial << "\"";
    EXPECT_EQ(b->length, static_cast<int32_t>(std::strlen(c.initial)));
    b->append(*fromText(c.appended));
    std::string expected = std::string(c.initial) + c.appended;
    EXPECT_EQ(b->capacity, c.capacityAfter) << "\"" << c.initial << "\" + \"" << c.appended << "\"";
    EXPECT_EQ(b->length, static_cast<int32_t>(expected.size()));
    // The capacity does not count the terminator: with ten characters in a capacity of 10, the
    // zero stands at index 10, so the storage must have one byte more.
    EXPECT_EQ(b->buffer[b->length], 0);
    EXPECT_EQ(std::string(b->toString()->text), expected);
  }
}

TEST(StringBuffer, AppendsNumbersInDecimal) {
  struct Case {
    int value;
    const char* expected;
  };
  // INT_MIN has no positive counterpart in an int, so digits can't be made by simply negating the
  // value first.
  const Case cases[] = {
      {-45, "-45"}, {0, "0"}, {7, "7"}, {1000, "1000"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
  };
  for (const Case& c : cases) {
    Ref<StringBuffer> b = make<StringBuffer>(*fromText("Hole "));
    b->append(c.value);
    EXPECT_EQ(b->length, static_cast<int32_t>(5 + std::strlen(c.expected))) << c.value;
    EXPECT_EQ(std::string(b->toString()->text), std::string("Hole ") + c.expected) << c.value;
  }
}

TEST(StringBuffer, NumberDigitsGrowOneCharacterAtATime) {
  Ref<StringBuffer> b = make<StringBuffer>(*fromText("012345678"));
  b->append(-45);  // "-" fills the tenth place, "4" grows to 10 + 11
  // This value tells the two ways of growing apart. Making room for the whole "-45" at once would
  // give 9 + 3 + 10 = 22, while growing at the eleventh character gives 10 + 1 + 10 = 21.
  EXPECT_EQ(b->capacity, 21);
  EXPECT_STREQ(b->toString()->text, "012345678-45");
}

TEST(StringBuffer, ToStringIsACopyThatLaterAppendsDoNotChange) {
  Ref<StringBuffer> b = make<StringBuffer>(*String::literal("Par "));
  Ref<String> before = b->toString();
  // The digit fits in the capacity of 10, so the buffer does not grow. If toString() shared the
  // buffer's storage, the earlier String would now read "Par 4".
  b->append(4);
  EXPECT_STREQ(before->text, "Par ");
  EXPECT_EQ(before->ownsText, 1);
  EXPECT_STREQ(b->toString()->text, "Par 4");
}

}  // namespace
