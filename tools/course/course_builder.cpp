// course_builder.cpp -- the course builder's command: reads a course source and writes the game's course file.
#include <cstdio>

#include "course/build_course.h"
#include "swf/swf_writer.h"

// Turns one course source into one course file; the exit status is 2 for a wrong argument count, 1
// for a rejected source or a failed write, and 0 once the file is saved.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: course_builder SOURCE OUTPUT\n");
    return 2;
  }
  try {
    // The build, its read-back included, ends before the output path is touched, so a source that
    // throws here leaves an earlier output file as it was.
    course_builder::BuiltCourse built = course_builder::buildCourse(
        course_builder::parseCourseSource(course_builder::readCourseSourceFile(argv[1]), argv[1]));
    if (!swf::saveFile(argv[2], built.bytes)) {
      std::fprintf(stderr, "course_builder: cannot write %s\n", argv[2]);
      return 1;
    }
    std::printf("%s: %zu fills, %d borders (%d along pixel edges), %d edges and curves, %zu bytes\n", argv[2],
                built.fills.colours.size(), built.borderRuns, built.exactRuns, built.segments, built.bytes.size());
  } catch (const course_builder::SourceError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
