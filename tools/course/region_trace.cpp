// region_trace.cpp -- walks the pixel edges that part two fills, joining them into runs that end where three or more regions meet.
#include "course/region_trace.h"

#include <algorithm>
#include <array>

namespace course_builder {

namespace {

struct Edge {
  int from = 0, to = 0;
  int left = 0, right = 0;
};

}  // namespace

std::vector<BorderRun> traceBorders(const std::vector<int>& fills, int side) {
  const int corners = (side + 1) * (side + 1);
  auto cornerAt = [side](int x, int z) { return z * (side + 1) + x; };
  auto fillAt = [&](int x, int z) {
    return x < 0 || z < 0 || x >= side || z >= side ? 0 : fills[static_cast<size_t>(z * side + x)];
  };
  std::vector<Edge> edges;
  std::vector<int> degree(static_cast<size_t>(corners), 0);
  // Four edges meet at a corner at most; any of them may leave it.
  std::vector<std::array<int, 4>> leaving(static_cast<size_t>(corners), {-1, -1, -1, -1});
  auto add = [&](int a, int b, int leftFill, int rightFill) {
    // Oriented so that the lower fill is on the left.
    Edge e = leftFill < rightFill ? Edge{a, b, leftFill, rightFill} : Edge{b, a, rightFill, leftFill};
    int id = static_cast<int>(edges.size());
    edges.push_back(e);
    ++degree[static_cast<size_t>(a)];
    ++degree[static_cast<size_t>(b)];
    for (int& slot : leaving[static_cast<size_t>(e.from)]) {
      if (slot < 0) {
        slot = id;
        break;
      }
    }
  };
  for (int z = 0; z <= side; ++z) {
    for (int x = 0; x <= side; ++x) {
      // The edge down from corner (x, z) parts pixels (x - 1, z) and (x, z):
      // going down, the one to the right of the map (x) is on the left.
      if (z < side && fillAt(x - 1, z) != fillAt(x, z)) add(cornerAt(x, z), cornerAt(x, z + 1), fillAt(x, z), fillAt(x - 1, z));
      // The edge right from corner (x, z) parts pixels (x, z - 1) and (x, z):
      // going right, the one above is on the left.
      if (x < side && fillAt(x, z - 1) != fillAt(x, z)) add(cornerAt(x, z), cornerAt(x + 1, z), fillAt(x, z - 1), fillAt(x, z));
    }
  }

  std::vector<char> used(edges.size(), 0);
  std::vector<BorderRun> runs;
  auto corner = [side](int c) { return Corner{c % (side + 1), c / (side + 1)}; };
  auto walk = [&](int first, bool fromJunction) {
    BorderRun run;
    run.left = edges[static_cast<size_t>(first)].left;
    run.right = edges[static_cast<size_t>(first)].right;
    run.corners.push_back(corner(edges[static_cast<size_t>(first)].from));
    int e = first;
    while (true) {
      used[static_cast<size_t>(e)] = 1;
      int end = edges[static_cast<size_t>(e)].to;
      run.corners.push_back(corner(end));
      if (degree[static_cast<size_t>(end)] != 2) break;
      int next = leaving[static_cast<size_t>(end)][0];
      if (next < 0 || used[static_cast<size_t>(next)]) break;  // a loop back to its start
      e = next;
    }
    run.closed = !fromJunction;
    runs.push_back(std::move(run));
  };
  for (size_t e = 0; e < edges.size(); ++e) {
    if (!used[e] && degree[static_cast<size_t>(edges[e].from)] != 2) walk(static_cast<int>(e), true);
  }
  for (size_t e = 0; e < edges.size(); ++e) {
    if (!used[e]) walk(static_cast<int>(e), false);
  }
  return runs;
}

}  // namespace course_builder
