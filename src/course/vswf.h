// vswf.h -- Vswf, the reader of vector drawings in the uncompressed SWF subset: shapes scan-converted into a Vpolyn.
#pragma once

#include <cstdint>

#include "course/vpolyn.h"
#include "engine/v.h"
#include "runtime/arrays.h"
#include "runtime/fixed.h"
#include "runtime/input_stream.h"
#include "runtime/object.h"
#include "runtime/string.h"

// SWF tag codes the reader acts on; every other tag is skipped by its length.
constexpr int32_t kSwfTagEnd = 0;
constexpr int32_t kSwfTagDefineShape = 2;
constexpr int32_t kSwfTagDefineShape2 = 22;
constexpr int32_t kSwfTagDefineShape3 = 32;
constexpr int32_t kSwfBufferSize = 128;
// Curves are halved at most this deep. The pixel grid of a 512-pixel target
// needs about ten levels; a damaged file cannot recurse further.
constexpr int32_t kSwfCurveDepth = 16;
// The most bytes a drawing file may have: some seventy times a course of
// ours. A longer file is refused whole, as is one whose shapes ask for more
// crossings than a polygon takes (kMaxCrossings), so that no file can make a
// hole's start take long.
constexpr int32_t kSwfMaxBytes = 1 << 20;
// The longest file a loader that keeps its file holds in memory; a longer
// one is read from the file every time.
constexpr int32_t kSwfKeptBytes = 4096;

// Reads every shape of a file, in file order, into one polygon, the frame
// fitted to the polygon's width and turned about its centre. Only the
// header, the shape tags (with their solid fills) and the shape records
// matter; gradient and bitmap fills are read and not drawn.
//
// A file is input: a damaged or truncated one ends the reading early but
// never reads past an array or loops without end.
class Vswf : public V {
 public:
  Vswf();

  // Squared distance in whole pixels from (px, py) to the segment a-b;
  // 2^31 - 1 when the nearest point is not strictly inside it.
  virtual int32_t segmentDistanceSq(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t bx, int32_t by);
  virtual int32_t readU8();
  virtual int32_t readBits(int32_t n);
  // RGB, or RGBA for DefineShape3 (version 3): 0x00RRGGBB or 0xAARRGGBB.
  virtual int32_t readColour(int32_t version);
  virtual int32_t readU32();
  virtual void readMatrix();
  virtual void readRect();
  virtual int32_t readSignedBits(int32_t n);
  virtual int32_t readU16();
  // Sets tagEnd and returns the tag code (-1 at the end of the file).
  virtual int32_t readTagHeader();
  virtual void alignBits();
  virtual void lineBy(int32_t dx, int32_t dy);
  // Builds the drawing in the named file into the polygon: init with the
  // given size, tables and store, then the shapes turned by angle (0x8000 a
  // full turn, clockwise on the screen). A missing file prints
  // "Could not open " and leaves the polygon empty; a file beyond the limits
  // above prints "Refused NAME: " and why, and leaves it empty too.
  virtual void load(Ref<Vpolyn> polygon, Ref<String> name, int32_t w, int32_t h, int32_t edgeCapacity,
                    int32_t paletteSize, int32_t angle);
  virtual bool open(Ref<String> name, int32_t angle);
  virtual void readShape(int32_t version);
  // True at the end record (or at the end of the file).
  virtual bool readShapeRecord(int32_t version);
  virtual void readStyles(int32_t version);
  virtual void readTags();
  // Adds the quadratic curve as straight edges, as fine as the pixel grid needs.
  virtual void curve(Fixed x0, Fixed y0, Fixed cx, Fixed cy, Fixed x1, Fixed y1);
  // The next byte, 0..255, or -1 at the end of the file.
  virtual int32_t readByte();
  virtual void readPointBy(int32_t n);
  virtual void movePen(int32_t dx, int32_t dy);

  // Reads a whole file from an open stream into target (already initialised)
  // and commits it; open does this on the named data file. The stream is
  // closed and dropped at the end.
  void readStream(Ref<InputStream> input, int32_t angle);

  // Set by the owner of a loader that builds the same small drawing again
  // and again (the wind arrow at each new angle): open keeps the bytes of
  // the file it read, and a later open of the same name reads them from
  // memory, opening no file and allocating nothing.
  bool keepsFile = false;

  int32_t bitBuffer = 0;  // the unread low bits of the current byte
  int32_t bitCount = 0;
  IntArray fillMap;  // fill-style number (1-based) -> palette index in the target
  Ref<Vpolyn> target;
  int32_t position = 0;  // bytes consumed since the file was opened
  int32_t fill0 = 0;     // palette index left of the direction of travel
  int32_t fill1 = 0;     // palette index right of it
  Ref<InputStream> stream;  // open file; none between reads
  int32_t fillBits = 0;
  int32_t lineBits = 0;
  int32_t tagEnd = 0;  // position at which the current tag ends
  Fixed curX = 0;      // current point in target pixels
  Fixed curY = 0;
  // The last RECT read: the frame, then each shape's bounds.
  int32_t frameXMin = 0;
  int32_t frameXMax = 0;
  int32_t frameYMin = 0;
  int32_t frameYMax = 0;
  Fixed centreX = 0;  // width << 14: the centre of the target
  Fixed centreY = 0;
  // File units to target pixels, Fixed: curX = m11 x + m12 y + centreX,
  // curY = m21 x + m22 y + centreY.
  Fixed m11 = 0;
  Fixed m12 = 0;
  Fixed m22 = 0;
  Fixed m21 = 0;
  int32_t penX = 0;  // current point in file units (twips)
  int32_t penY = 0;
  int32_t originX = 0;  // the pen position of a move to (0, 0)
  int32_t originY = 0;
  ByteArray buffer;
  int32_t bufferPos = 0;
  int32_t bufferLen = 0;
  // Fill styles in the current style array; a style number beyond it is no fill.
  int32_t fillStyleCount = 0;
  // The end of the file has been read past: every further byte is -1.
  bool atEnd = false;
  // The file went on past kSwfMaxBytes; reading stopped there.
  bool tooLong = false;
  // The kept file (keepsFile): its name, its bytes, and while it is being
  // read the next byte's index; keptLength -1 when none is kept.
  Ref<String> keptName;
  ByteArray keptBytes;
  int32_t keptLength = -1;
  int32_t keptPos = -1;  // -1: reading from the stream

 private:
  // The header, the tags and the commit, from the stream or the kept bytes.
  void readDrawing(int32_t angle);
  // Reads the whole named file into keptBytes; false when it cannot be
  // opened or is longer than kSwfKeptBytes.
  bool keepFile(Ref<String> name);
  void curveTo(Fixed x0, Fixed y0, Fixed cx, Fixed cy, Fixed x1, Fixed y1, int32_t depth);
  int32_t fillOf(int32_t style);
};
