// make_many_edges.cpp -- writes a many-edge drawing (the fuzz seed of the shape reader's slowest case).
#include <cstdio>
#include <cstdlib>

#include "swf/many_edges.h"
#include "swf/swf_writer.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_many_edges POLYGONS POINTS OUTPUT\n");
    return 2;
  }
  if (!swf::saveFile(argv[3], swf::manyEdgeDrawing(std::atoi(argv[1]), std::atoi(argv[2]), 20261224))) {
    std::fprintf(stderr, "make_many_edges: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
