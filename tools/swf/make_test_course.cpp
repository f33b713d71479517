// make_test_course.cpp -- writes the test course file (a fairway, a green on a hill, a pond, bunkers, rough) for tests and screenshots.
#include <cstdio>

#include "swf/swf_writer.h"
#include "swf/test_course.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_test_course OUTPUT\n");
    return 2;
  }
  if (!swf::saveFile(argv[1], test_course::bytes())) {
    std::fprintf(stderr, "make_test_course: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
