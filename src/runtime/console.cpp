// console.cpp -- the debugging channel on standard output.
#include "runtime/console.h"

#include <cstdio>

void printInt(int n) { std::printf("%d", n); }

void printIntLine(int n) { std::printf("%d\n", n); }

void printText(Ref<String> s) {
  if (s) std::fputs(s->text, stdout);
}

void printLine(Ref<String> s) {
  if (s) {
    std::fputs(s->text, stdout);
    std::fputc('\n', stdout);
  }
  // This flush also pushes out whatever the other print functions left buffered, so even a null
  // handle empties the channel.
  std::fflush(stdout);
}
