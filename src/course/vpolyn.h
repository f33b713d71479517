// vpolyn.h -- Vpolyn, a sprite whose picture is a filled vector shape kept as per-row edge crossings.
#pragma once

#include <cstdint>

#include "engine/vilib.h"
#include "engine/vsprite.h"
#include "runtime/arrays.h"
#include "runtime/fixed.h"

// A crossing word of the edge store:
//   bits 0-12  x at the top of the row, 1/16 pixel, unsigned
//   bits 13-18 fill index of the span to the right of the crossing
//   bits 19-31 dx, the crossing's horizontal extent within the row, 1/16 pixel, signed
constexpr int32_t kCrossingXMax = 0x1FFF;
constexpr int kCrossingFillShift = 13;
constexpr int32_t kCrossingFillMask = 0x3F;
constexpr int kCrossingDxShift = 19;
constexpr int32_t kCrossingDxMax = 4095;
constexpr int32_t kCrossingDxMin = -4096;
// The most crossings one shape may hold (8 MiB of store), and the most that
// may share one x in one row; a drawing that asks for more is refused whole
// (its crossings beyond these are dropped and refusedCrossings is set). Our
// courses hold about ten thousand, and crossings at one x come in pairs.
constexpr int32_t kMaxCrossings = 1 << 21;
constexpr int32_t kMaxCrossingsAtOneX = 64;
// The end of a cached span that reaches past the row's last crossing.
constexpr int32_t kSpanEndOpen = 0x7FFFFFFF;

inline int32_t crossingX(int32_t word) { return word & kCrossingXMax; }
inline int32_t crossingFill(int32_t word) { return (word >> kCrossingFillShift) & kCrossingFillMask; }
inline int32_t crossingDx(int32_t word) { return word >> kCrossingDxShift; }

// The shape is scan-converted once, when it is built, into a list of
// crossings per row; each crossing says which fill lies to its right, so a
// row is a run of constant-fill spans. Drawing and point queries work on
// that list only. Build: init, addLine (or addEdge) for every edge, then
// commitEdges; after that draw, colourAt and fillIndexAt.
class Vpolyn : public Vsprite {
 public:
  // The index of value in the palette, appended when absent. Colour 0 is
  // index 0, the same as no fill. A palette that is already full gives 0: a
  // damaged drawing with too many colours loses the extra ones.
  virtual int32_t addColour(int32_t value);
  // Inserts one crossing in row; x and xNext in 1/16 pixel. With tieByWidth
  // a crossing at the same x as others goes before the first one that is
  // wider; without it, after all of them. otherFill is not stored.
  virtual void addEdge(int32_t x, int32_t row, int32_t xNext, int32_t otherFill, int32_t fill,
                       bool tieByWidth);
  // Ends building: the crossings added go into their rows (each where the
  // insertion rule of addEdge puts it, as if inserted one by one), the free
  // slots behind the last row, and the point-query cursors start over.
  // Returns the slots in use.
  virtual int32_t commitEdges();
  // The palette value of the fill at the point; palette[0] outside the shape.
  virtual int32_t colourAt(Fixed x, Fixed y);
  // Prepares an empty shape. A second init keeps the row arrays and the edge
  // store of the first (the game re-initialises with the same size); only
  // one that asks for more rows than they hold gets new row arrays.
  virtual void init(int32_t w, int32_t h, int32_t capacity, int32_t paletteSize);
  // Adds the crossings of one straight edge (Fixed shape pixels); fill0 lies
  // left of the direction of travel, fill1 right (y grows downward).
  virtual void addLine(Fixed x0, Fixed y0, Fixed x1, Fixed y1, int32_t fill0, int32_t fill1);
  virtual void setPaletteEntry(int32_t index, int32_t value);
  // New zeroed palette and texture tables of n entries, only entry 0 in use.
  virtual void setPaletteSize(int32_t n);
  // The image library all fills share, and image as the texture of fill index.
  virtual void setTexture(int32_t index, Ref<Vilib> library, int32_t image);

  void setSize(int32_t w, int32_t h) override;
  // Renders the shape into the clip rectangle [x0, x1) x [y0, y1), which lies
  // inside the sprite's bounds, anti-aliased along the rows.
  void draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t x0, int32_t y0,
            int32_t x1, int32_t y1) override;

  // The fill index at a point inside the shape (0 <= x < widthFixed,
  // 0 <= y < heightFixed). Queries that move in small steps resume at the
  // row's cursor; the span found is left in the cache for fillAt.
  int32_t fillIndexAt(Fixed x, Fixed y) {
    return fillIndexAt(x, y, rowCursor.data, cachedRow, cachedSpanStart, cachedSpanEnd, cachedFill);
  }
  // The same with the row cursors (height + 1 entries) and the one-span
  // cache given, so that another thread can look fills up with its own.
  int32_t fillIndexAt(Fixed x, Fixed y, int32_t* cursors, int32_t& spanRow, int32_t& spanStart, int32_t& spanEnd,
                      int32_t& spanFill) const;
  // fillIndexAt behind the one-span cache, as every caller uses it.
  int32_t fillAt(Fixed x, Fixed y) {
    if (cachedRow == (y >> kFixedShift)) {
      int32_t xs = x >> 11;
      if (cachedSpanStart <= xs && xs < cachedSpanEnd) return cachedFill;
    }
    return fillIndexAt(x, y);
  }

  IntArray palette;  // value per fill index: 0x00RRGGBB (or a height byte); entry 0 is no fill
  int32_t paletteCount = 0;
  IntArray textureIndex;     // per fill index, an image number in textureLibrary
  Ref<Vilib> textureLibrary;  // shared by all fills
  IntArray edges;  // the edge store of crossing words
  int32_t edgeCapacity = 0;
  IntArray rowStart;  // height + 1 entries: index in edges of each row's first crossing
  // The free slots: gapSize of them just before rowStart[gapRow], at the end
  // of row gapRow - 1 (after commitEdges: behind the last row).
  int32_t gapRow = 0;
  int32_t gapSize = 0;
  // While building, the crossings added so far in the order they came: the
  // word, and the row with kPendingTie when it was added with tieByWidth.
  // Placing them all at once in commitEdges costs a sort per row instead of
  // a move of the gap (across the whole store, for a line that starts far
  // from the last one) per crossing. The arrays are kept for the next build.
  IntArray pendingWords;
  IntArray pendingRows;
  int32_t pendingCount = 0;
  // The last build asked for more crossings than kMaxCrossings, or more than
  // kMaxCrossingsAtOneX at one x of one row: what it holds is not the drawing.
  bool refusedCrossings = false;
  IntArray rowCursor;  // height + 1 entries: where the last point query of each row stopped
  Fixed widthFixed = 0;
  Fixed heightFixed = 0;
  // The span of the last point query: row, [start, end) in 1/16 pixel, fill.
  int32_t cachedRow = 0;
  int32_t cachedSpanStart = 0;
  int32_t cachedSpanEnd = 0;
  int32_t cachedFill = 0;
  int32_t drawnAngle = 0;  // kept by the game: the angle the wind arrow was last built at

 protected:
  // Rows that can hold crossings: the sprite's height, within the row arrays.
  int32_t rowLimit() const { return height < rowStart.length - 1 ? height : maxRow(); }
  bool building = false;  // between init and commitEdges: crossings may be added

 private:
  static constexpr int32_t kPendingTie = 1 << 30;
  int32_t maxRow() const { return rowStart.length > 0 ? rowStart.length - 1 : 0; }
  // commitEdges's parts: room for the crossings, and one row put in order.
  void reserveStore(int32_t count);
  void placeRow(int32_t first, int32_t end);
  IntArray sortOrder;    // pending indices, by row, then by x within a row
  IntArray sortScratch;  // the merge sort's other half
};
