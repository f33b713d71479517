// hazard_width.cpp -- marks the water and sand pixels no 2 x 2 block of their kind holds and gathers them into runs.
#include "course/hazard_width.h"

#include "course/painting.h"
#include "course/surface_code.h"

namespace course_builder {

namespace {

bool hazard(int kind) { return kind == kSurfaceWater || kind == kSurfaceSand; }

}  // namespace

std::vector<NarrowRun> narrowHazardRuns(const std::vector<int>& kinds) {
  static_assert(kNarrowestHazard == 2, "the blocks below are 2 x 2");
  const size_t n = static_cast<size_t>(kMapSide * kMapSide);
  auto at = [&](int x, int z) { return kinds[static_cast<size_t>(z * kMapSide + x)]; };
  std::vector<char> covered(n, 0);
  for (int z = 0; z + 1 < kMapSide; ++z) {
    for (int x = 0; x + 1 < kMapSide; ++x) {
      int k = at(x, z);
      if (!hazard(k) || at(x + 1, z) != k || at(x, z + 1) != k || at(x + 1, z + 1) != k) continue;
      for (int i : {z * kMapSide + x, z * kMapSide + x + 1, (z + 1) * kMapSide + x, (z + 1) * kMapSide + x + 1}) {
        covered[static_cast<size_t>(i)] = 1;
      }
    }
  }
  std::vector<NarrowRun> runs;
  std::vector<char> seen(n, 0);
  std::vector<int> stack;
  for (size_t start = 0; start < n; ++start) {
    if (seen[start] || covered[start] || !hazard(kinds[start])) continue;
    NarrowRun run;
    run.kind = kinds[start];
    seen[start] = 1;
    stack.assign(1, static_cast<int>(start));
    while (!stack.empty()) {
      int i = stack.back();
      stack.pop_back();
      run.pixels.push_back(i);
      int x = i % kMapSide, z = i / kMapSide;
      const int next[4] = {x > 0 ? i - 1 : -1, x + 1 < kMapSide ? i + 1 : -1, z > 0 ? i - kMapSide : -1,
                           z + 1 < kMapSide ? i + kMapSide : -1};
      for (int j : next) {
        if (j < 0) continue;
        size_t u = static_cast<size_t>(j);
        if (seen[u] || covered[u] || kinds[u] != run.kind) continue;
        seen[u] = 1;
        stack.push_back(j);
      }
    }
    // The scan meets each run first at its first pixel in reading order,
    // which stays first in the list.
    run.size = static_cast<int>(run.pixels.size());
    if (run.size >= 3) runs.push_back(std::move(run));
  }
  return runs;
}

}  // namespace course_builder
