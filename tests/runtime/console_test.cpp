// console_test.cpp -- what the console output operations write to standard output.
#include "runtime/console.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(Console, NumbersAreDecimalWithOrWithoutALineBreak) {
  testing::internal::CaptureStdout();
  printInt(-45);
  printInt(0);
  printIntLine(INT_MIN);
  printIntLine(7);
  // printInt adds no separator, so -45, 0 and INT_MIN run together on the first line.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "-450-2147483648\n7\n");
}

TEST(Console, TextIsWrittenUnchangedAndNullWritesNothing) {
  testing::internal::CaptureStdout();
  // Percent signs would be read as conversions if the text were used as a format string.
  printText(String::literal("%d%s "));
  printText(nullptr);
  printLine(String::literal("Loading..."));
  // A null line omits even its line break.
  printLine(nullptr);
  printLine(String::literal("%n"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "%d%s Loading...\n%n\n");
}

}  // namespace
