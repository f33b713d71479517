// height_field.cpp -- evaluates the hills, ridges, slopes and green contours, levels water, sand and tees, raises trees, and quantises heights to steps.
#include "course/height_field.h"

#include <algorithm>
#include <cmath>

#include "course/surface_code.h"

namespace course_builder {

namespace {

constexpr double kSandSunk = 0.4;
constexpr double kGreenSlopeKept = 0.2;
// Trees stand on banks: a ball that runs into them kicks away or stops on
// the slope, and one that lands among them stays in the deep rough.
constexpr double kTreesRaised = 1.5;

double segmentDistance(double px, double pz, const Point& a, const Point& b, double* along) {
  double dx = b.x - a.x, dz = b.z - a.z;
  double len2 = dx * dx + dz * dz;
  double t = len2 > 0 ? ((px - a.x) * dx + (pz - a.z) * dz) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  if (along) *along = t;
  return std::hypot(a.x + t * dx - px, a.z + t * dz - pz);
}

double featureHeight(const HeightFeature& f, double x, double z) {
  switch (f.form) {
    case HeightFeature::kHill: {
      double d = std::hypot(x - f.a.x, z - f.a.z) / f.radius;
      return f.rise * std::exp(-d * d);
    }
    case HeightFeature::kRidge: {
      double d = segmentDistance(x, z, f.a, f.b, nullptr) / f.radius;
      return f.rise * std::exp(-d * d);
    }
    case HeightFeature::kSlope: {
      double t = 0;
      double dx = f.b.x - f.a.x, dz = f.b.z - f.a.z;
      double len2 = dx * dx + dz * dz;
      if (len2 > 0) t = std::clamp(((x - f.a.x) * dx + (z - f.a.z) * dz) / len2, 0.0, 1.0);
      // Eased at both ends so that the slope does not start with a kink.
      return f.rise * t * t * (3 - 2 * t);
    }
  }
  return 0;
}

}  // namespace

double fieldHeight(const CourseSource& source, double x, double z) {
  double h = source.baseHeight;
  for (const HeightFeature& f : source.heights) {
    if (!f.contour) h += featureHeight(f, x, z);
  }
  return h;
}

std::vector<int> contourGreens(const CourseSource& source, const Painting& painting, const std::vector<int>& piece) {
  std::vector<int> owner(source.heights.size(), -1);
  for (size_t k = 0; k < source.heights.size(); ++k) {
    const HeightFeature& f = source.heights[k];
    if (!f.contour) continue;
    // A hill's centre; a ridge's or a slope's middle.
    double cx = f.form == HeightFeature::kHill ? f.a.x : (f.a.x + f.b.x) / 2;
    double cz = f.form == HeightFeature::kHill ? f.a.z : (f.a.z + f.b.z) / 2;
    double nearest = 1e18;
    for (size_t i = 0; i < painting.kind.size(); ++i) {
      if (painting.kind[i] != kSurfacePuttingGreen) continue;
      double dx = static_cast<double>(i % kMapSide) + 0.5 - cx, dz = static_cast<double>(i / kMapSide) + 0.5 - cz;
      if (dx * dx + dz * dz < nearest) {
        nearest = dx * dx + dz * dz;
        owner[k] = piece[i];
      }
    }
  }
  return owner;
}

double contourHeight(const CourseSource& source, const std::vector<int>& owner, int green, double x, double z) {
  double h = 0;
  for (size_t k = 0; k < source.heights.size(); ++k) {
    if (source.heights[k].contour && owner[k] == green) h += featureHeight(source.heights[k], x, z);
  }
  return h;
}

int quantise(double units, int step) {
  // Held to the height bytes before the cast: a sum of many features may
  // lie far outside them, and a double beyond int is no int at all.
  double bytes = std::clamp(units * 8, 0.0, static_cast<double>(kHighestHeightByte));
  int q = static_cast<int>(std::lround(bytes / step)) * step;
  // The highest whole step that fits, and at least one step above zero.
  int top = (kHighestHeightByte / step) * step;
  return std::clamp(q, step, top);
}

int connectedPieces(const std::vector<int>& values, std::vector<int>& piece) {
  piece.assign(values.size(), -1);
  int count = 0;
  std::vector<int> stack;
  for (int start = 0; start < kMapSide * kMapSide; ++start) {
    if (piece[static_cast<size_t>(start)] >= 0) continue;
    piece[static_cast<size_t>(start)] = count;
    stack.push_back(start);
    while (!stack.empty()) {
      int i = stack.back();
      stack.pop_back();
      int x = i % kMapSide, z = i / kMapSide;
      const int next[4] = {x > 0 ? i - 1 : -1, x + 1 < kMapSide ? i + 1 : -1, z > 0 ? i - kMapSide : -1,
                           z + 1 < kMapSide ? i + kMapSide : -1};
      for (int j : next) {
        if (j < 0 || piece[static_cast<size_t>(j)] >= 0 || values[static_cast<size_t>(j)] != values[static_cast<size_t>(i)]) continue;
        piece[static_cast<size_t>(j)] = count;
        stack.push_back(j);
      }
    }
    ++count;
  }
  return count;
}

std::vector<int> heightBytes(const CourseSource& source, const Painting& painting) {
  size_t n = static_cast<size_t>(kMapSide * kMapSide);
  std::vector<double> h(n);
  for (int z = 0; z < kMapSide; ++z) {
    for (int x = 0; x < kMapSide; ++x) h[static_cast<size_t>(z * kMapSide + x)] = fieldHeight(source, x + 0.5, z + 0.5);
  }
  // Level each pond, tee and green piece by what lies under the whole of it.
  std::vector<int> piece;
  int pieces = connectedPieces(painting.kind, piece);
  std::vector<double> lowest(static_cast<size_t>(pieces), 1e9), sum(static_cast<size_t>(pieces), 0);
  std::vector<int> count(static_cast<size_t>(pieces), 0);
  for (size_t i = 0; i < n; ++i) {
    size_t p = static_cast<size_t>(piece[i]);
    lowest[p] = std::min(lowest[p], h[i]);
    sum[p] += h[i];
    ++count[p];
  }
  std::vector<int> owner = contourGreens(source, painting, piece);
  std::vector<int> bytes(n);
  for (size_t i = 0; i < n; ++i) {
    size_t p = static_cast<size_t>(piece[i]);
    double mean = sum[p] / count[p];
    double units = h[i];
    switch (painting.kind[i]) {
      case kSurfaceWater: break;  // levelled below, from the lowest ground
      case kSurfaceTee: units = mean; break;
      case kSurfacePuttingGreen:
        units = mean + (h[i] - mean) * kGreenSlopeKept +
                contourHeight(source, owner, piece[i], static_cast<double>(i % kMapSide) + 0.5,
                              static_cast<double>(i / kMapSide) + 0.5);
        break;
      case kSurfaceSand: units = h[i] - kSandSunk; break;
      case kSurfaceDeepRough: units = h[i] + kTreesRaised; break;
      default: break;
    }
    // Water lies level at the step of the lowest of the ground it covers,
    // its surface at its lowest bank: a pond sunk a whole step (a yard or
    // more) below that hides behind its banks from a player's eye.
    if (painting.kind[i] == kSurfaceWater) {
      bytes[i] = quantise(lowest[p], source.heightStep);
    } else {
      bytes[i] = quantise(units, painting.kind[i] == kSurfacePuttingGreen && source.greenStep ? source.greenStep : source.heightStep);
    }
  }
  return bytes;
}

}  // namespace course_builder
