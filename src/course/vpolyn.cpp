// vpolyn.cpp -- scan conversion into the edge store, point queries with the row cursor, anti-aliased span drawing.
#include "course/vpolyn.h"

#include <cassert>

#include "runtime/integers.h"

namespace {

// Crossing x positions of a line that runs far outside the shape are held
// to this range (1/16 pixel) before they are narrowed to the word's field,
// so that the differences taken from them cannot overflow.
constexpr int64_t kFarX = int64_t{1} << 24;
inline int32_t holdX(int64_t x) { return static_cast<int32_t>(x < -kFarX ? -kFarX : (x > kFarX ? kFarX : x)); }

// The 1/16-pixel grid of a Fixed coordinate.
constexpr int kSixteenthShift = 11;
// The pixel part of a Fixed coordinate.
constexpr int32_t kPixelMask = ~kFixedFraction;
constexpr int32_t kFractionMask = kFixedFraction;

}  // namespace

void Vpolyn::setPaletteSize(int32_t n) {
  // Entry 0 (no fill) always exists. Tables of the same size are cleared in
  // place: the wind arrow is rebuilt at every new angle.
  n = maxOf(n, 1);
  if (palette.length == n && textureIndex.length == n) {
    for (int32_t i = 0; i < n; ++i) {
      palette[i] = 0;
      textureIndex[i] = 0;
    }
  } else {
    palette = IntArray(n);
    textureIndex = IntArray(n);
  }
  paletteCount = 1;
}

void Vpolyn::setTexture(int32_t index, Ref<Vilib> library, int32_t image) {
  textureLibrary = library;
  if (index < 0 || index >= textureIndex.length) return;
  textureIndex[index] = image;
}

void Vpolyn::setPaletteEntry(int32_t index, int32_t value) {
  if (index < 0 || index >= palette.length) return;
  palette[index] = value;
}

int32_t Vpolyn::addColour(int32_t value) {
  for (int32_t i = 0; i < paletteCount; ++i) {
    if (palette[i] == value) return i;
  }
  if (paletteCount >= palette.length) return 0;
  palette[paletteCount] = value;
  return paletteCount++;
}

void Vpolyn::setSize(int32_t w, int32_t h) {
  Vsprite::setSize(w, h);
  widthFixed = static_cast<int32_t>(static_cast<uint32_t>(w) << kFixedShift);
  heightFixed = static_cast<int32_t>(static_cast<uint32_t>(h) << kFixedShift);
}

void Vpolyn::init(int32_t w, int32_t h, int32_t capacity, int32_t paletteSize) {
  if (h < 0) h = 0;
  if (capacity < 0) capacity = 0;
  setPaletteSize(paletteSize);
  setSize(w, h);
  if (rowStart.length >= h + 1) {
    // The game rebuilds the same object at the same size (the arrow at each
    // new angle, every course): the store and its growth are kept.
    for (int32_t r = 0; r <= h; ++r) rowStart[r] = 0;
  } else {
    rowStart = IntArray(h + 1);
    rowCursor = IntArray(h + 1);
  }
  if (edges.empty()) {
    edgeCapacity = capacity;
    edges = IntArray(capacity);
  }
  // Every row is empty and the whole store is the gap.
  gapRow = h;
  rowStart[h] = edgeCapacity;
  gapSize = edgeCapacity;
  pendingCount = 0;
  refusedCrossings = false;
  building = true;
}

void Vpolyn::addLine(Fixed x0, Fixed y0, Fixed x1, Fixed y1, int32_t fill0, int32_t fill1) {
  int32_t r0 = y0 >> kFixedShift;
  int32_t r1 = y1 >> kFixedShift;
  if (r0 == r1) return;
  // Crossings are stored top to bottom; the fill kept is the one to the right
  // of the crossing, which is the left of travel for a downward line.
  int32_t startRow, endRow, startX, endX, stored, other;
  if (r1 > r0) {
    startRow = r0, endRow = r1, startX = x0, endX = x1, stored = fill0, other = fill1;
  } else {
    startRow = r1, endRow = r0, startX = x1, endX = x0, stored = fill1, other = fill0;
  }
  int64_t n = static_cast<int64_t>(endRow) - startRow;
  int64_t xs = startX >> kSixteenthShift;
  // Slope in 1/16 pixel per row, Q15. Within the 13-bit field of a crossing
  // these values never overflow 32 bits; 64 bits keep a stray far-off line
  // defined.
  int64_t slope = (((endX >> kSixteenthShift) - xs) * (int64_t{1} << kFixedShift));
  if (n > 1) slope /= n;
  // Rows outside the shape get no crossings; the line is followed from the
  // first row inside it.
  int32_t firstRow = maxOf(startRow, 0);
  int32_t lastRow = minOf(endRow, rowLimit());
  int64_t c = xs * (int64_t{1} << kFixedShift) + slope * (firstRow - static_cast<int64_t>(startRow));
  for (int32_t r = firstRow; r < lastRow; ++r) {
    int64_t next = c + slope;
    addEdge(holdX(c >> kFixedShift), r, holdX(next >> kFixedShift), other, stored, r == startRow);
    c = next;
  }
}

void Vpolyn::addEdge(int32_t x, int32_t row, int32_t xNext, int32_t otherFill, int32_t fill,
                     bool tieByWidth) {
  (void)otherFill;
  if (!building || row < 0 || row >= rowLimit()) return;
  int64_t dxWide = static_cast<int64_t>(xNext) - x;
  int32_t dx = static_cast<int32_t>(dxWide > kCrossingDxMax ? kCrossingDxMax
                                                             : (dxWide < kCrossingDxMin ? kCrossingDxMin : dxWide));
  // An x outside the 13-bit field would spill into the fill: it is held at
  // the shape's edge, where the span to its right still begins.
  if (x < 0) x = 0;
  if (x > kCrossingXMax) x = kCrossingXMax;
  // A fill beyond the palette (or the word's 6 bits) would index past the
  // palette when drawn: it is no fill.
  if (fill < 0 || fill >= palette.length || fill > kCrossingFillMask) fill = 0;

  if (pendingCount >= kMaxCrossings) {
    refusedCrossings = true;
    return;
  }
  if (pendingCount == pendingWords.length) {
    // Doubling keeps the copies of a long build linear in its crossings.
    int32_t room = pendingWords.length < 1024 ? 1024 : minOf(pendingWords.length * 2, kMaxCrossings);
    IntArray words(room);
    IntArray rows(room);
    arrayCopy(pendingWords.data, 0, words.data, 0, pendingCount);
    arrayCopy(pendingRows.data, 0, rows.data, 0, pendingCount);
    pendingWords = words;
    pendingRows = rows;
  }
  pendingWords[pendingCount] = static_cast<int32_t>(static_cast<uint32_t>(x) |
                                                    (static_cast<uint32_t>(fill) << kCrossingFillShift) |
                                                    (static_cast<uint32_t>(dx) << kCrossingDxShift));
  pendingRows[pendingCount] = row | (tieByWidth ? kPendingTie : 0);
  ++pendingCount;
}

void Vpolyn::reserveStore(int32_t count) {
  if (count <= edgeCapacity) return;
  // The store doubles until the crossings fit (kMaxCrossings keeps it far
  // from overflowing).
  int32_t capacity = edgeCapacity > 0 ? edgeCapacity : 1;
  while (capacity < count) capacity *= 2;
  edges = IntArray(capacity);
  edgeCapacity = capacity;
}

// The row's crossings, edges[first, end), hold pending indices in the order
// they were added; they leave as words in the order one-by-one insertion
// gives: ascending x (a merge sort, stable, so equal x stay in the order they
// came), and within one x each crossing after all that came before it, unless
// it was added with tieByWidth: then before the first of them that is wider.
void Vpolyn::placeRow(int32_t first, int32_t end) {
  int32_t* order = sortOrder.data;
  int32_t* other = sortScratch.data;
  const int32_t* words = pendingWords.data;
  for (int32_t width = 1; width < end - first; width *= 2) {
    for (int32_t lo = first; lo < end; lo += 2 * width) {
      int32_t mid = minOf(lo + width, end);
      int32_t hi = minOf(lo + 2 * width, end);
      int32_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) {
        // Taking from the right half only when strictly smaller keeps it stable.
        if (crossingX(words[order[b]]) < crossingX(words[order[a]])) {
          other[out++] = order[b++];
        } else {
          other[out++] = order[a++];
        }
      }
      while (a < mid) other[out++] = order[a++];
      while (b < hi) other[out++] = order[b++];
    }
    for (int32_t i = first; i < end; ++i) order[i] = other[i];
  }
  for (int32_t group = first; group < end;) {
    int32_t x = crossingX(words[order[group]]);
    int32_t groupEnd = group + 1;
    while (groupEnd < end && crossingX(words[order[groupEnd]]) == x) ++groupEnd;
    if (groupEnd - group > kMaxCrossingsAtOneX) {
      refusedCrossings = true;
      groupEnd = group + kMaxCrossingsAtOneX;
      for (int32_t i = groupEnd; i < end && crossingX(words[order[i]]) == x; ++i) edges[i] = words[order[i]];
    }
    int32_t placed = group;
    for (int32_t i = group; i < groupEnd; ++i) {
      int32_t word = words[order[i]];
      int32_t at = placed;
      if (pendingRows[order[i]] & kPendingTie) {
        int32_t dx = crossingDx(word);
        at = group;
        while (at < placed && dx >= crossingDx(edges[at])) ++at;
        for (int32_t j = placed; j > at; --j) edges[j] = edges[j - 1];
      }
      edges[at] = word;
      ++placed;
    }
    while (groupEnd < end && crossingX(words[order[groupEnd]]) == x) ++groupEnd;
    group = groupEnd;
  }
}

int32_t Vpolyn::commitEdges() {
  lastStateHash = static_cast<int32_t>(static_cast<uint32_t>(lastStateHash) + 1);
  int32_t rows = rowLimit();
  int32_t count = building ? pendingCount : 0;
  if (building) {
    reserveStore(count);
    if (sortOrder.length < count) {
      sortOrder = IntArray(pendingWords.length);
      sortScratch = IntArray(pendingWords.length);
    }
    // Counting sort by row, stable: each row's crossings in the order added.
    for (int32_t r = 0; r <= rows; ++r) rowStart[r] = 0;
    for (int32_t k = 0; k < count; ++k) rowStart[(pendingRows[k] & ~kPendingTie) + 1]++;
    for (int32_t r = 0; r < rows; ++r) rowStart[r + 1] += rowStart[r];
    for (int32_t r = 0; r < rows; ++r) rowCursor[r] = rowStart[r];
    for (int32_t k = 0; k < count; ++k) sortOrder[rowCursor[pendingRows[k] & ~kPendingTie]++] = k;
    for (int32_t r = 0; r < rows; ++r) placeRow(rowStart[r], rowStart[r + 1]);
    // The free slots lie behind the last row.
    gapRow = rows;
    gapSize = edgeCapacity - count;
  }
  for (int32_t r = 0; r < rows; ++r) rowCursor[r] = rowStart[r];
  // A span remembered from the previous shape says nothing about this one.
  cachedRow = -1;
  cachedSpanStart = 0;
  cachedSpanEnd = 0;
  cachedFill = 0;
  building = false;
  return edgeCapacity - gapSize;
}

int32_t Vpolyn::fillIndexAt(Fixed x, Fixed y, int32_t* cursors, int32_t& spanRow, int32_t& spanStart,
                            int32_t& spanEnd, int32_t& spanFill) const {
  int32_t xs = x >> kSixteenthShift;
  int32_t row = y >> kFixedShift;
  assert(row >= 0 && row < rowLimit());
  spanRow = row;
  spanStart = 0;
  int32_t first = rowStart[row];
  int32_t end = rowStart[row + 1];
  int32_t i = cursors[row];
  if (i >= end) {
    spanEnd = kSpanEndOpen;
    spanFill = 0;
    return 0;
  }

  // Back from the cursor to the last crossing left of the point (or to the
  // row's start, left of which there is no fill).
  int32_t fill = 0;
  for (;;) {
    int32_t word = edges[i];
    int32_t lx = crossingX(word);
    int32_t rx = lx + crossingDx(word);
    if (xs >= lx && xs > rx) {
      fill = crossingFill(word);
      spanStart = maxOf(lx, rx);
      ++i;
      if (i == end) {
        // Right of a row's last crossing there is no fill.
        spanEnd = kSpanEndOpen;
        spanFill = 0;
        return 0;
      }
      break;
    }
    if (i <= first) break;
    --i;
    cursors[row] = i;
  }

  // Forward over every crossing that still lies left of the point.
  int32_t lastLx = 0;
  int32_t lastRx = 0;
  while (i < end) {
    int32_t word = edges[i];
    int32_t w = crossingDx(word);
    lastLx = crossingX(word);
    lastRx = lastLx + w;
    bool leftOfPoint;
    if (xs >= lastLx && xs >= lastRx) {
      leftOfPoint = true;
    } else if (xs < lastLx && xs <= lastRx) {
      leftOfPoint = false;
    } else {
      // The point is within the crossing's extent: compare with where the
      // edge is at the point's height in the row.
      int32_t cx = (lastLx << kSixteenthShift) + (((y & kFractionMask) * w) >> 4);
      leftOfPoint = x >= cx;
    }
    if (!leftOfPoint) break;
    cursors[row] = i;
    fill = crossingFill(word);
    spanStart = maxOf(lastLx, lastRx);
    ++i;
  }
  // Past the last crossing this span is empty and the cache will not match.
  spanEnd = minOf(lastLx, lastRx);
  spanFill = fill;
  return fill;
}

int32_t Vpolyn::colourAt(Fixed x, Fixed y) {
  if (palette.empty()) return 0;
  if (x < 0 || x >= widthFixed || y < 0 || y >= heightFixed) return palette[0];
  return palette[fillAt(x, y)];
}

void Vpolyn::draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t x0, int32_t y0,
                  int32_t x1, int32_t y1) {
  (void)bufferHeight;
  // Not laid out yet: there is no scale to draw at.
  if (drawScale <= 0 || x0 >= x1) return;
  // Shape pixels per screen pixel, Fixed.
  int32_t step = drawScale == kFixedOne ? kFixedOne : fixedReciprocal(drawScale);
  int32_t* out = pixels.data;
  const int32_t* words = edges.data;
  const int32_t* colours = palette.data;
  int32_t sy = (y0 - top) * step;
  int32_t p = y0 * stride + x0;
  for (int32_t screenY = y0; screenY < y1; ++screenY) {
    int32_t r = sy >> kFixedShift;
    assert(r >= 0 && r < rowLimit());
    int32_t k = rowStart[r];
    int32_t kEnd = rowStart[r + 1];
    int32_t sx = (x0 - left) * step;
    int32_t j = x0;
    int32_t m = colours[0];
    for (; k < kEnd && j < x1; ++k) {
      int32_t word = words[k];
      int32_t u = crossingX(word) << kSixteenthShift;
      int32_t w = u + (crossingDx(word) << kSixteenthShift);
      if (w < u) {
        int32_t swap = u;
        u = w;
        w = swap;
      }
      int32_t v = w - u;
      // Up to the pixel the crossing starts in, the colour left of it is solid.
      int32_t uPixel = u & kPixelMask;
      while (sx < uPixel && j < x1) {
        if (m != 0) out[p] = m;
        sx += step;
        ++p;
        ++j;
      }
      int32_t t = colours[crossingFill(word)];
      int32_t c = uPixel + kFixedOne;
      int32_t wPixel = w & kPixelMask;
      // Pixels the crossing cuts: D is the share that keeps the colour left
      // of the crossing.
      while (sx < w && j < x1) {
        int32_t d;
        if (w <= c) {
          d = (u & kFractionMask) + (v >> 1);
        } else if (sx < c) {
          d = kFixedOne - ((((c - u) * (c - u)) / v) >> 1);
        } else if (sx < wPixel) {
          d = kFixedOne -
              static_cast<int32_t>((static_cast<int64_t>((sx & kPixelMask) - u + 0x4000) << kFixedShift) / v);
        } else {
          int32_t f = w & kFractionMask;
          d = ((f * f) / v) >> 1;
        }
        int32_t e = m != 0 ? m : out[p];
        int32_t f = t != 0 ? t : out[p];
        if (e == f) {
          out[p] = f;
        } else {
          int32_t blue = ((f & 0xFF) + ((((e & 0xFF) - (f & 0xFF)) * d) >> kFixedShift)) & 0xFF;
          int32_t green = (((f >> 8) & 0xFF) + (((((e >> 8) & 0xFF) - ((f >> 8) & 0xFF)) * d) >> kFixedShift)) & 0xFF;
          int32_t red = (((f >> 16) & 0xFF) + (((((e >> 16) & 0xFF) - ((f >> 16) & 0xFF)) * d) >> kFixedShift)) & 0xFF;
          out[p] = static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(red << 16 | green << 8 | blue));
        }
        sx += step;
        ++p;
        ++j;
      }
      m = t;
    }
    // Right of the last crossing the colour is solid to the clip.
    if (m != 0) {
      for (; j < x1; ++j, ++p) out[p] = m;
    } else {
      p += x1 - j;
    }
    p += stride - (x1 - x0);
    sy += step;
  }
}
