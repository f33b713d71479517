// curve_fit.cpp -- simplifies traced borders (Douglas-Peucker) and rounds their gentle bends into quadratic curves.
#include "course/curve_fit.h"

#include <cmath>

namespace course_builder {

namespace {

// Bends sharper than this (the turn between two pieces) stay corners.
constexpr double kSharpestCurvedTurn = 50.0 * M_PI / 180.0;

double distanceToLine(const Corner& p, const Corner& a, const Corner& b) {
  double dx = b.x - a.x, dz = b.z - a.z;
  double len2 = dx * dx + dz * dz;
  if (len2 == 0) return std::hypot(p.x - a.x, p.z - a.z);
  double t = ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return std::hypot(a.x + t * dx - p.x, a.z + t * dz - p.z);
}

void keepBetween(const std::vector<Corner>& c, size_t first, size_t last, double tolerance, std::vector<char>& keep) {
  if (last <= first + 1) return;
  double worst = -1;
  size_t at = first;
  for (size_t i = first + 1; i < last; ++i) {
    double d = distanceToLine(c[i], c[first], c[last]);
    if (d > worst) {
      worst = d;
      at = i;
    }
  }
  if (worst <= tolerance) return;
  keep[at] = 1;
  keepBetween(c, first, at, tolerance, keep);
  keepBetween(c, at, last, tolerance, keep);
}

double turnAt(const Corner& a, const Corner& b, const Corner& c) {
  double a1 = std::atan2(b.z - a.z, b.x - a.x), a2 = std::atan2(c.z - b.z, c.x - b.x);
  double d = std::fabs(a2 - a1);
  return d > M_PI ? 2 * M_PI - d : d;
}

}  // namespace

std::vector<Corner> simplify(const std::vector<Corner>& corners, bool closed, double tolerance) {
  std::vector<char> keep(corners.size(), 0);
  if (corners.size() <= 2) return corners;
  keep.front() = keep.back() = 1;
  if (closed) {
    // A loop starts and ends on the same corner: the corner furthest from it
    // splits the loop into two open runs.
    size_t far = 0;
    double best = -1;
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
      double d = std::hypot(corners[i].x - corners[0].x, corners[i].z - corners[0].z);
      if (d > best) {
        best = d;
        far = i;
      }
    }
    keep[far] = 1;
    keepBetween(corners, 0, far, tolerance, keep);
    keepBetween(corners, far, corners.size() - 1, tolerance, keep);
  } else {
    keepBetween(corners, 0, corners.size() - 1, tolerance, keep);
  }
  std::vector<Corner> kept;
  for (size_t i = 0; i < corners.size(); ++i) {
    if (keep[i]) kept.push_back(corners[i]);
  }
  return kept;
}

swf::Boundary fitBoundary(const BorderRun& run, double tolerance, bool exact) {
  std::vector<Corner> p = exact ? simplify(run.corners, run.closed, 0.0) : simplify(run.corners, run.closed, tolerance);
  swf::Boundary b;
  b.leftFill = run.left;
  b.rightFill = run.right;
  const int32_t u = kUnitsPerPixel;
  b.startX = p[0].x * u;
  b.startY = p[0].z * u;
  auto lineTo = [&](int32_t x, int32_t y) { b.segments.push_back(swf::Segment{x, y}); };
  size_t n = p.size();
  if (exact) {
    for (size_t i = 1; i < n; ++i) lineTo(p[i].x * u, p[i].z * u);
    return b;
  }
  // A loop also bends at its first corner; such a loop starts at the middle
  // of its first piece so that every corner is treated alike.
  bool roundStart = run.closed && n >= 4;
  if (roundStart) {
    b.startX = (p[0].x + p[1].x) * u / 2;
    b.startY = (p[0].z + p[1].z) * u / 2;
  }
  size_t corners = roundStart ? n - 1 : n;  // a loop's last corner is its first
  for (size_t k = 1; k < corners + (roundStart ? 1 : 0); ++k) {
    size_t i = k % corners;
    bool last = !roundStart && k == n - 1;
    if (last) {
      lineTo(p[i].x * u, p[i].z * u);
      break;
    }
    const Corner& before = p[(i + corners - 1) % corners];
    const Corner& at = p[i];
    const Corner& after = p[(i + 1) % corners];
    int32_t mx = (at.x + after.x) * u / 2, mz = (at.z + after.z) * u / 2;
    // The curve between the middles of the two pieces passes the corner at
    // half the corner's distance from the chord between those middles.
    double chordX = (before.x + 2.0 * at.x + after.x) / 4, chordZ = (before.z + 2.0 * at.z + after.z) / 4;
    double cut = std::hypot(at.x - chordX, at.z - chordZ) / 2;
    if (turnAt(before, at, after) <= kSharpestCurvedTurn && cut <= tolerance) {
      b.segments.push_back(swf::Segment{mx, mz, true, at.x * u, at.z * u});
    } else {
      lineTo(at.x * u, at.z * u);
      lineTo(mx, mz);
    }
  }
  return b;
}

}  // namespace course_builder
