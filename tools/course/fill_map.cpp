// fill_map.cpp -- turns kinds and height bytes into fills, folding slivers of a height step into their neighbours.
#include "course/fill_map.h"

#include <map>

#include "course/height_field.h"
#include "course/surface_code.h"

namespace course_builder {

namespace {

// True when the pixel and its neighbours on all eight sides share a value. Neighbours off the map
// are left out, so in a corner of the map a 2 x 2 block is enough.
bool solidAt(const std::vector<int>& values, int x, int z) {
  int v = values[static_cast<size_t>(z * kMapSide + x)];
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dx = -1; dx <= 1; ++dx) {
      int nx = x + dx, nz = z + dz;
      if (nx < 0 || nz < 0 || nx >= kMapSide || nz >= kMapSide) continue;
      if (values[static_cast<size_t>(nz * kMapSide + nx)] != v) return false;
    }
  }
  return true;
}

// Per piece: whether it has a solid pixel, and one pixel of it.
void surveyPieces(const std::vector<int>& values, const std::vector<int>& piece, int count, std::vector<char>& solid,
                  std::vector<int>& sample) {
  solid.assign(static_cast<size_t>(count), 0);
  sample.assign(static_cast<size_t>(count), -1);
  for (int z = 0; z < kMapSide; ++z) {
    for (int x = 0; x < kMapSide; ++x) {
      size_t i = static_cast<size_t>(z * kMapSide + x);
      size_t p = static_cast<size_t>(piece[i]);
      if (sample[p] < 0) sample[p] = static_cast<int>(i);
      if (!solid[p] && solidAt(values, x, z)) solid[p] = 1;
    }
  }
}

}  // namespace

std::vector<int> thinPieces(const std::vector<int>& values) {
  std::vector<int> piece;
  int count = connectedPieces(values, piece);
  std::vector<char> solid;
  std::vector<int> sample;
  surveyPieces(values, piece, count, solid, sample);
  std::vector<int> thin;
  for (int p = 0; p < count; ++p) {
    if (!solid[static_cast<size_t>(p)]) thin.push_back(sample[static_cast<size_t>(p)]);
  }
  return thin;
}

FillMap makeFillMap(const Painting& painting, const std::vector<int>& heightBytes) {
  size_t n = static_cast<size_t>(kMapSide * kMapSide);
  std::vector<int> values(n);
  // Kind and height share one number so that one comparison tells both apart: kind 3 at height 40
  // is 808, and 808 / 256 and 808 % 256 give them back. Heights must stay within 0 to 255.
  for (size_t i = 0; i < n; ++i) values[i] = painting.kind[i] * 256 + heightBytes[i];

  // Each round folds every thin piece into its most touched neighbour of
  // the same kind; a fold can leave a new sliver, hence the rounds.
  for (int round = 0; round < 32; ++round) {
    std::vector<int> piece;
    int count = connectedPieces(values, piece);
    std::vector<char> solid;
    std::vector<int> sample;
    surveyPieces(values, piece, count, solid, sample);
    std::vector<std::map<int, int>> touches(static_cast<size_t>(count));
    bool anyThin = false;
    for (int z = 0; z < kMapSide; ++z) {
      for (int x = 0; x < kMapSide; ++x) {
        size_t i = static_cast<size_t>(z * kMapSide + x);
        size_t p = static_cast<size_t>(piece[i]);
        if (solid[p]) continue;
        anyThin = true;
        const int nx[4] = {x - 1, x + 1, x, x};
        const int nz[4] = {z, z, z - 1, z + 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || nz[k] < 0 || nx[k] >= kMapSide || nz[k] >= kMapSide) continue;
          int v = values[static_cast<size_t>(nz[k] * kMapSide + nx[k])];
          // Counts touching pixel sides, not pixels, for each neighbouring value. Other kinds are
          // left out, so a fold changes a height but never a kind.
          if (v != values[i] && v / 256 == values[i] / 256) ++touches[p][v];
        }
      }
    }
    if (!anyThin) break;
    std::vector<int> into(static_cast<size_t>(count), -1);
    for (int p = 0; p < count; ++p) {
      int best = 0;
      for (auto [v, c] : touches[static_cast<size_t>(p)]) {
        // The map runs in rising order and only a larger count wins, so a tie goes to the lower
        // height.
        if (c > best) {
          best = c;
          into[static_cast<size_t>(p)] = v;
        }
      }
    }
    bool changed = false;
    for (size_t i = 0; i < n; ++i) {
      // The choices were all made from the values at the round's start, so the order of pixels
      // does not matter here. Two thin neighbours may trade values, which counts as a change; the
      // limit on rounds ends that.
      int v = into[static_cast<size_t>(piece[i])];
      if (v >= 0) {
        values[i] = v;
        changed = true;
      }
    }
    // A thin piece with no neighbour of its own kind has nothing to fold into; it stays, and
    // checkFills refuses it.
    if (!changed) break;
  }

  FillMap map;
  map.fill.assign(n, 0);
  map.colours.clear();
  // Kind, height and firstLine get an entry for fill 0 but colours does not, so the colour of fill
  // n is colours[n - 1].
  map.kind.assign(1, 0);
  map.height.assign(1, 0);
  map.firstLine.assign(1, 0);
  std::map<int, int> fillOf;
  for (size_t i = 0; i < n; ++i) {
    // Fills are numbered from 1 in the order they first appear, row by row; emplace leaves the
    // number of a known value alone.
    auto [it, added] = fillOf.emplace(values[i], static_cast<int>(map.colours.size()) + 1);
    if (added) {
      int kind = values[i] / 256, height = values[i] % 256;
      map.colours.push_back(colourOf(kind, height));
      map.kind.push_back(kind);
      map.height.push_back(height);
      map.firstLine.push_back(painting.line[i]);
    }
    map.fill[i] = it->second;
  }
  return map;
}

}  // namespace course_builder
