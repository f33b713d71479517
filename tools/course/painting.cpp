// painting.cpp -- rasterises ellipses, rectangles, bands along curves and closed outlines onto the map's pixels.
#include "course/painting.h"

#include <algorithm>
#include <cmath>

#include "course/surface_code.h"

namespace course_builder {

namespace {

// In pixels. Step counts divide a curve's length by this and round down, so real gaps can be a
// little wider: a span of 1.9 gets 3 steps of about 0.63.
constexpr double kSampleSpacing = 0.5;

// Does no bounds check, so callers must clip x and z to the map first. Kind and line are written
// together to keep naming the same shape.
void set(Painting& p, int x, int z, const PaintedShape& s) {
  size_t i = static_cast<size_t>(z * kMapSide + x);
  p.kind[i] = s.kind;
  p.line[i] = s.line;
}

// Clamping t to the segment's ends makes the distance run to the nearer end point beyond them,
// which gives bands round ends and filled joints. A segment of no length counts as the point a.
double distanceToSegment(double px, double pz, const Point& a, const Point& b) {
  double dx = b.x - a.x, dz = b.z - a.z;
  double len2 = dx * dx + dz * dz;
  double t = len2 > 0 ? ((px - a.x) * dx + (pz - a.z) * dz) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  double ex = a.x + t * dx - px, ez = a.z + t * dz - pz;
  return std::sqrt(ex * ex + ez * ez);
}

// The width is the full one, so a pixel belongs when its centre lies within half of it from some
// segment. A line of fewer than two points paints nothing.
void paintBand(Painting& p, const std::vector<Point>& line, const PaintedShape& s) {
  double r = s.width / 2;
  // Pixels are painted once per band, though several segments reach them.
  std::vector<char> inside(static_cast<size_t>(kMapSide * kMapSide), 0);
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Point& a = line[i];
    const Point& b = line[i + 1];
    // The box is widened to whole pixels and clipped to the map; a segment wholly off the map
    // leaves an empty range, so the loops do nothing.
    int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r)));
    int x1 = std::min(kMapSide - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r)));
    int z0 = std::max(0, static_cast<int>(std::floor(std::min(a.z, b.z) - r)));
    int z1 = std::min(kMapSide - 1, static_cast<int>(std::ceil(std::max(a.z, b.z) + r)));
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        if (distanceToSegment(x + 0.5, z + 0.5, a, b) <= r) inside[static_cast<size_t>(z * kMapSide + x)] = 1;
      }
    }
  }
  for (int z = 0; z < kMapSide; ++z) {
    for (int x = 0; x < kMapSide; ++x) {
      if (inside[static_cast<size_t>(z * kMapSide + x)]) set(p, x, z, s);
    }
  }
}

// Even-odd fill of a closed outline at the pixel centres, row by row.
void paintOutline(Painting& p, const std::vector<Point>& outline, const PaintedShape& s) {
  std::vector<double> crossings;
  for (int z = 0; z < kMapSide; ++z) {
    double cz = z + 0.5;
    crossings.clear();
    for (size_t i = 0; i < outline.size(); ++i) {
      const Point& a = outline[i];
      const Point& b = outline[(i + 1) % outline.size()];
      // The half-open test counts a vertex lying exactly on the row once where the outline passes
      // through it, and skips level edges, which would divide by zero. A closed outline therefore
      // always yields an even number of crossings.
      if ((a.z <= cz) != (b.z <= cz)) crossings.push_back(a.x + (cz - a.z) * (b.x - a.x) / (b.z - a.z));
    }
    std::sort(crossings.begin(), crossings.end());
    // Each pair of sorted crossings bounds an inside stretch. Crossings at 2.3 and 5.5 fill pixels
    // 2 to 5, whose centres run from 2.5 to 5.5.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      int x0 = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
      int x1 = std::min(kMapSide - 1, static_cast<int>(std::floor(crossings[i + 1] - 0.5)));
      for (int x = x0; x <= x1; ++x) set(p, x, z, s);
    }
  }
}

// Turns each pixel centre back into the shape's own axes and tests it there. rx and rz are
// half-axes for an ellipse but full sides for a rectangle; the reach covers both at any angle. At
// 90 degrees the rx axis runs along z.
void paintTurned(Painting& p, const PaintedShape& s) {
  double turn = s.angle * M_PI / 180.0;
  double c = std::cos(turn), sn = std::sin(turn);
  double reach = std::hypot(s.rx, s.rz) + 1;
  int x0 = std::max(0, static_cast<int>(s.centre.x - reach));
  int x1 = std::min(kMapSide - 1, static_cast<int>(s.centre.x + reach));
  int z0 = std::max(0, static_cast<int>(s.centre.z - reach));
  int z1 = std::min(kMapSide - 1, static_cast<int>(s.centre.z + reach));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      double dx = x + 0.5 - s.centre.x, dz = z + 0.5 - s.centre.z;
      double u = dx * c + dz * sn, v = -dx * sn + dz * c;
      bool in = s.form == PaintedShape::kEllipse
                    ? (u * u) / (s.rx * s.rx) + (v * v) / (s.rz * s.rz) <= 1.0
                    : std::abs(u) <= s.rx / 2 && std::abs(v) <= s.rz / 2;
      if (in) set(p, x, z, s);
    }
  }
}

// Gives p1 at t = 0 and p2 at t = 1, so the curve passes through the given points; p0 and p3 only
// shape its direction there.
Point catmullRom(const Point& p0, const Point& p1, const Point& p2, const Point& p3, double t) {
  double t2 = t * t, t3 = t2 * t;
  auto f = [&](double a, double b, double c, double d) {
    return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
  };
  return {f(p0.x, p1.x, p2.x, p3.x), f(p0.z, p1.z, p2.z, p3.z)};
}

}  // namespace

// Each span leaves out its end point, since the next span starts with it. An open curve needs its
// last point added; a closed one does not repeat its first, as paintOutline joins the last point
// back to it.
std::vector<Point> sampleSpline(const std::vector<Point>& pts, bool closed) {
  std::vector<Point> out;
  size_t n = pts.size();
  if (n < 2) return pts;
  size_t spans = closed ? n : n - 1;
  auto at = [&](long i) -> const Point& {
    // Wraps round the outline: with 4 points, index -1 becomes 3. An open curve instead repeats
    // its end points as their own missing neighbours.
    if (closed) return pts[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
    return pts[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
  };
  for (size_t i = 0; i < spans; ++i) {
    long k = static_cast<long>(i);
    const Point &p1 = at(k), &p2 = at(k + 1);
    int steps = std::max(1, static_cast<int>(std::hypot(p2.x - p1.x, p2.z - p1.z) / kSampleSpacing));
    for (int j = 0; j < steps; ++j) out.push_back(catmullRom(at(k - 1), p1, p2, at(k + 2), static_cast<double>(j) / steps));
  }
  if (!closed) out.push_back(pts.back());
  return out;
}

// Expects a start point, then pairs of control and end point. The list must not be empty, and a
// last point without a partner is ignored.
std::vector<Point> sampleQuadratics(const std::vector<Point>& pts) {
  std::vector<Point> out{pts[0]};
  for (size_t i = 1; i + 1 < pts.size(); i += 2) {
    // start is a copy because push_back below may move the vector's storage.
    Point start = out.back(), c = pts[i], b = pts[i + 1];
    int steps = std::max(2, static_cast<int>((std::hypot(c.x - start.x, c.z - start.z) + std::hypot(b.x - c.x, b.z - c.z)) /
                                             kSampleSpacing));
    // Begins at 1 because the start is already in the list; the last step lands exactly on b,
    // where the next curve begins.
    for (int j = 1; j <= steps; ++j) {
      double t = static_cast<double>(j) / steps, u = 1 - t;
      out.push_back({u * u * start.x + 2 * u * t * c.x + t * t * b.x, u * u * start.z + 2 * u * t * c.z + t * t * b.z});
    }
  }
  return out;
}

namespace {

// The collar round a green: rough and woods this many pixels (yards) from
// it, counted square, are mown as fairway, so that the green's edge reads
// against the rough from the tee and a ball just off it sits down cleanly.
constexpr int kCollarWidth = 3;

// The copy of the kinds taken before mowing later tells collar fairway from fairway the source
// painted.
void addCollars(Painting& p) {
  const std::vector<int> painted = p.kind;
  const std::vector<int> lines = p.line;
  for (int z = 0; z < kMapSide; ++z) {
    for (int x = 0; x < kMapSide; ++x) {
      int k = painted[static_cast<size_t>(z * kMapSide + x)];
      if (k != kSurfaceRough && k != kSurfaceDeepRough) continue;
      for (int dz = -kCollarWidth; dz <= kCollarWidth; ++dz) {
        int gz = z + dz;
        if (gz < 0 || gz >= kMapSide) continue;
        int found = -1;
        for (int dx = -kCollarWidth; dx <= kCollarWidth && found < 0; ++dx) {
          int gx = x + dx;
          if (gx >= 0 && gx < kMapSide && painted[static_cast<size_t>(gz * kMapSide + gx)] == kSurfacePuttingGreen) {
            found = gz * kMapSide + gx;
          }
        }
        if (found < 0) continue;
        p.kind[static_cast<size_t>(z * kMapSide + x)] = kSurfaceFairway;
        // The collar takes the source line of the first green pixel met scanning from the top
        // left, not of the nearest one.
        p.line[static_cast<size_t>(z * kMapSide + x)] = lines[static_cast<size_t>(found)];
        break;
      }
    }
  }
  // Rough left between a collar and a bunker or another collar in a strip
  // too thin to keep (no 3 x 3 block of its own) is mown with the collar.
  auto inBlock = [&](int x, int z, int k) {
    // Tries the nine 3 x 3 blocks that contain the pixel; those reaching off the map don't count.
    for (int bz = z - 2; bz <= z; ++bz) {
      for (int bx = x - 2; bx <= x; ++bx) {
        bool whole = bx >= 0 && bz >= 0 && bx + 2 < kMapSide && bz + 2 < kMapSide;
        for (int j = 0; j < 9 && whole; ++j) whole = p.kindAt(bx + j % 3, bz + j / 3) == k;
        if (whole) return true;
      }
    }
    return false;
  };
  // Mowing one pixel can break the block that kept its neighbour, so passes repeat until one
  // changes nothing. This ends because rough only ever turns into fairway.
  for (bool changed = true; changed;) {
    changed = false;
    for (int z = 0; z < kMapSide; ++z) {
      for (int x = 0; x < kMapSide; ++x) {
        int k = p.kindAt(x, z);
        if ((k != kSurfaceRough && k != kSurfaceDeepRough) || inBlock(x, z, k)) continue;
        // Only next to a collar: slivers elsewhere are the source's to mend.
        int collarLine = -1;
        for (int j = 0; j < 9 && collarLine < 0; ++j) {
          int nx = x + j % 3 - 1, nz = z + j / 3 - 1;
          if (nx < 0 || nz < 0 || nx >= kMapSide || nz >= kMapSide) continue;
          size_t n = static_cast<size_t>(nz * kMapSide + nx);
          // Fairway now but not before the collars: a collar pixel or a sliver already mown, so
          // mowing can creep along a strip.
          if (p.kind[n] == kSurfaceFairway && painted[n] != kSurfaceFairway) collarLine = p.line[n];
        }
        if (collarLine < 0) continue;
        p.kind[static_cast<size_t>(z * kMapSide + x)] = kSurfaceFairway;
        p.line[static_cast<size_t>(z * kMapSide + x)] = collarLine;
        changed = true;
      }
    }
  }
}

}  // namespace

// The base fills the map first, so pixels no shape covers carry its kind and line. Later shapes
// overwrite earlier ones.
Painting paint(const CourseSource& source) {
  Painting p;
  p.kind.assign(static_cast<size_t>(kMapSide * kMapSide), source.baseKind);
  p.line.assign(static_cast<size_t>(kMapSide * kMapSide), source.baseLine);
  for (const PaintedShape& s : source.shapes) {
    switch (s.form) {
      case PaintedShape::kEllipse:
      case PaintedShape::kRect: paintTurned(p, s); break;
      case PaintedShape::kBand: paintBand(p, sampleSpline(s.points, false), s); break;
      case PaintedShape::kQuadBand: paintBand(p, sampleQuadratics(s.points), s); break;
      case PaintedShape::kArea: paintOutline(p, sampleSpline(s.points, true), s); break;
      case PaintedShape::kPolygon: paintOutline(p, s.points, s); break;
    }
  }
  // Must come last, when it is settled which greens and rough remain visible.
  addCollars(p);
  return p;
}

}  // namespace course_builder
