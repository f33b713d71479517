// vswf.cpp -- the SWF bit reader, tag loop, shape styles and records, curve flattening and the fit to the target.
#include "course/vswf.h"

#include "runtime/console.h"
#include "runtime/integers.h"

namespace {

// The average of two coordinates, (a + b) >> 1, without overflow.
inline int32_t halfSum(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) >> 1); }

constexpr int32_t kFar = 0x7FFFFFFF;
constexpr int32_t kInitialFillMap = 16;
// Fill-style types: bit 0x10 gradients, bit 0x40 bitmaps, otherwise solid.
constexpr int32_t kGradientFill = 0x10;
constexpr int32_t kBitmapFill = 0x40;
// A count byte of 255 says a 16-bit count follows.
constexpr int32_t kExtendedCount = 255;
// Style-change flags of a shape record, handled in this order.
constexpr int32_t kMoveTo = 0x01;
constexpr int32_t kFillStyle0 = 0x02;
constexpr int32_t kFillStyle1 = 0x04;
constexpr int32_t kLineStyle = 0x08;
constexpr int32_t kNewStyles = 0x10;
constexpr int32_t kLongTagLength = 63;

}  // namespace

Vswf::Vswf() {
  fillMap = IntArray(kInitialFillMap);
  buffer = ByteArray(kSwfBufferSize);
}

int32_t Vswf::segmentDistanceSq(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  if ((px == ax && py == ay) || (px == bx && py == by)) return 0;
  if (ax == bx && ay == by) return kFar;
  int32_t dx = wrapSub(bx, ax);
  int32_t dy = wrapSub(by, ay);
  // The projection of the point on the segment, Q15 of its length. The
  // shift is 32-bit as the flattening has always computed it: on a long
  // curve it wraps and the curve is split once more.
  int32_t along = wrapShl(wrapAdd(wrapMul(dy, wrapSub(py, ay)), wrapMul(dx, wrapSub(px, ax))), kFixedShift);
  int32_t lengthSq = wrapAdd(wrapMul(dy, dy), wrapMul(dx, dx));
  if (lengthSq == 0) return kFar;
  int32_t t = static_cast<int32_t>(int64_t{along} / lengthSq);
  if (t < 0 || t >= kFixedOne) return kFar;
  int32_t qx = wrapSub(wrapAdd(ax, wrapMul(t, dx) >> kFixedShift), px);
  int32_t qy = wrapSub(wrapAdd(ay, wrapMul(t, dy) >> kFixedShift), py);
  return wrapAdd(wrapMul(qx, qx), wrapMul(qy, qy));
}

int32_t Vswf::readByte() {
  position = wrapAdd(position, 1);
  if (position > kSwfMaxBytes || tooLong) {
    tooLong = true;
    atEnd = true;
    return -1;
  }
  // A drawing already refused is not read on: the rest could only add
  // crossings that are dropped.
  if (target && target->refusedCrossings) {
    atEnd = true;
    return -1;
  }
  if (bufferPos == bufferLen) {
    int32_t count = -1;
    if (stream) {
      count = stream->read(buffer, 0, kSwfBufferSize);
    } else if (keptPos >= 0 && keptPos < keptLength) {
      count = keptLength - keptPos < kSwfBufferSize ? keptLength - keptPos : kSwfBufferSize;
      for (int32_t i = 0; i < count; ++i) buffer[i] = keptBytes[keptPos + i];
      keptPos += count;
    }
    bufferPos = 0;
    if (count <= 0) {
      // Nothing held: the next call asks the stream again rather than
      // reading stale bytes.
      bufferLen = 0;
      atEnd = true;
      return -1;
    }
    bufferLen = count;
  }
  return buffer[bufferPos++];
}

void Vswf::alignBits() {
  bitBuffer = 0;
  bitCount = 0;
}

int32_t Vswf::readU8() {
  alignBits();
  return readByte();
}

int32_t Vswf::readU16() {
  alignBits();
  int32_t low = readByte();
  int32_t high = readByte();
  // At the end of the file both bytes are -1 and so is the value.
  return low | wrapShl(high, 8);
}

int32_t Vswf::readU32() {
  alignBits();
  int32_t b0 = readByte();
  int32_t b1 = readByte();
  int32_t b2 = readByte();
  int32_t b3 = readByte();
  return b0 | wrapShl(b1, 8) | wrapShl(b2, 16) | wrapShl(b3, 24);
}

int32_t Vswf::readBits(int32_t n) {
  uint32_t result = 0;
  while (n > bitCount) {
    result = (bitCount == 0 ? result : result << bitCount) |
             (static_cast<uint32_t>(bitBuffer) & ((1u << bitCount) - 1));
    n -= bitCount;
    bitBuffer = readByte();
    bitCount = 8;
  }
  bitCount -= n;
  uint32_t taken = (static_cast<uint32_t>(bitBuffer) >> bitCount) & (n >= 32 ? ~0u : (1u << n) - 1);
  result = (n >= 32 ? 0 : result << n) | taken;
  return static_cast<int32_t>(result);
}

int32_t Vswf::readSignedBits(int32_t n) {
  if (n <= 0) return 0;
  uint32_t bits = static_cast<uint32_t>(readBits(n));
  if (n >= 32) return static_cast<int32_t>(bits);
  uint32_t sign = 1u << (n - 1);
  return static_cast<int32_t>((bits ^ sign) - sign);
}

int32_t Vswf::readColour(int32_t version) {
  alignBits();
  int32_t red = readByte();
  int32_t green = readByte();
  int32_t blue = readByte();
  int32_t value = wrapShl(red, 16) | wrapShl(green, 8) | blue;
  if (version == 3) value |= wrapShl(readByte(), 24);
  return value;
}

void Vswf::readMatrix() {
  alignBits();
  if (readBits(1)) {
    int32_t n = readBits(5);
    readSignedBits(n);
    readSignedBits(n);
  }
  if (readBits(1)) {
    int32_t n = readBits(5);
    readSignedBits(n);
    readSignedBits(n);
  }
  int32_t n = readBits(5);
  readSignedBits(n);
  readSignedBits(n);
}

void Vswf::readRect() {
  alignBits();
  int32_t n = readBits(5);
  frameXMin = readSignedBits(n);
  frameXMax = readSignedBits(n);
  frameYMin = readSignedBits(n);
  frameYMax = readSignedBits(n);
}

int32_t Vswf::readTagHeader() {
  int32_t h = readU16();
  int32_t length = h & kLongTagLength;
  if (length == kLongTagLength) length = readU32();
  tagEnd = wrapAdd(position, length);
  return h >> 6;
}

void Vswf::movePen(int32_t dx, int32_t dy) {
  penX = wrapAdd(penX, dx);
  penY = wrapAdd(penY, dy);
  curX = wrapAdd(wrapAdd(wrapMul(m11, penX), wrapMul(m12, penY)), centreX);
  curY = wrapAdd(wrapAdd(wrapMul(m21, penX), wrapMul(m22, penY)), centreY);
}

void Vswf::readPointBy(int32_t n) {
  int32_t dx = readSignedBits(n);
  int32_t dy = readSignedBits(n);
  movePen(dx, dy);
}

void Vswf::lineBy(int32_t dx, int32_t dy) {
  Fixed x0 = curX;
  Fixed y0 = curY;
  movePen(dx, dy);
  target->addLine(x0, y0, curX, curY, fill0, fill1);
}

void Vswf::curve(Fixed x0, Fixed y0, Fixed cx, Fixed cy, Fixed x1, Fixed y1) { curveTo(x0, y0, cx, cy, x1, y1, 0); }

void Vswf::curveTo(Fixed x0, Fixed y0, Fixed cx, Fixed cy, Fixed x1, Fixed y1, int32_t depth) {
  // A curve lies within the triangle of its points, and so do all its
  // halves: one wholly above or below the target's rows adds no crossing,
  // and need not be split (a damaged file's far-off curves cost nothing).
  Fixed bottom = wrapShl(target->getHeight(), kFixedShift);
  if ((y0 < 0 && cy < 0 && y1 < 0) || (y0 >= bottom && cy >= bottom && y1 >= bottom)) return;
  int32_t row0 = y0 >> kFixedShift;
  int32_t row1 = y1 >> kFixedShift;
  int32_t controlRow = cy >> kFixedShift;
  // Within two adjacent rows around the control point one edge is as good.
  int32_t rows = row1 > row0 ? row1 - row0 : row0 - row1;
  if (rows <= 1 && (controlRow == row0 || controlRow == row1)) {
    target->addLine(x0, y0, x1, y1, fill0, fill1);
    return;
  }
  int32_t leftX = halfSum(x0, cx), leftY = halfSum(y0, cy);
  int32_t rightX = halfSum(cx, x1), rightY = halfSum(cy, y1);
  int32_t mx = halfSum(leftX, rightX);
  int32_t my = halfSum(leftY, rightY);
  if (depth >= kSwfCurveDepth ||
      segmentDistanceSq(mx >> kFixedShift, my >> kFixedShift, x0 >> kFixedShift, y0 >> kFixedShift, x1 >> kFixedShift, y1 >> kFixedShift) == 0) {
    target->addLine(x0, y0, x1, y1, fill0, fill1);
    return;
  }
  curveTo(x0, y0, leftX, leftY, mx, my, depth + 1);
  curveTo(mx, my, rightX, rightY, x1, y1, depth + 1);
}

int32_t Vswf::fillOf(int32_t style) {
  // Style numbers are 1-based in the current style array; 0 and anything
  // beyond the array (a damaged file) is no fill.
  if (style <= 0 || style > fillStyleCount || style >= fillMap.length) return 0;
  return fillMap[style];
}

void Vswf::readStyles(int32_t version) {
  int32_t count = readU8();
  if (count == kExtendedCount) count = readU16();
  if (count < 0) count = 0;  // the end of the file
  if (count >= fillMap.length) fillMap = IntArray(count + 1);
  fillStyleCount = count;
  for (int32_t i = 1; i <= count && !atEnd; ++i) {
    int32_t type = readU8();
    if (type & kGradientFill) {
      readMatrix();
      int32_t stops = readU8();
      for (int32_t k = 0; k < stops && !atEnd; ++k) {
        readU8();
        readColour(version);
      }
      fillMap[i] = 0;  // gradients are not drawn
    } else if (type & kBitmapFill) {
      readU16();
      readMatrix();
      fillMap[i] = 0;  // nor are bitmaps
    } else {
      fillMap[i] = target->addColour(readColour(version));
    }
  }
  int32_t lines = readU8();
  if (lines == kExtendedCount) lines = readU16();
  for (int32_t i = 0; i < lines && !atEnd; ++i) {
    readU16();
    readColour(version);
  }
}

bool Vswf::readShapeRecord(int32_t version) {
  // Past the end of the file every bit reads as one: stop here, or the
  // records would never end.
  if (atEnd) return true;
  if (readBits(1) == 0) {
    int32_t flags = readBits(5);
    if (flags == 0) return true;
    if (flags & kMoveTo) {
      penX = originX;
      penY = originY;
      readPointBy(readBits(5));
    }
    if (flags & kFillStyle0) fill0 = fillOf(readBits(fillBits));
    if (flags & kFillStyle1) fill1 = fillOf(readBits(fillBits));
    if (flags & kLineStyle) readBits(lineBits);
    if (flags & kNewStyles) {
      readStyles(version);
      fillBits = readBits(4);
      lineBits = readBits(4);
    }
    return false;
  }
  int32_t straight = readBits(1);
  int32_t n = readBits(4) + 2;
  if (straight) {
    if (readBits(1)) {
      int32_t dx = readSignedBits(n);
      int32_t dy = readSignedBits(n);
      lineBy(dx, dy);
    } else if (readBits(1)) {
      lineBy(0, readSignedBits(n));
    } else {
      lineBy(readSignedBits(n), 0);
    }
  } else {
    Fixed x0 = curX;
    Fixed y0 = curY;
    readPointBy(n);
    Fixed cx = curX;
    Fixed cy = curY;
    readPointBy(n);
    curve(x0, y0, cx, cy, curX, curY);
  }
  return false;
}

void Vswf::readShape(int32_t version) {
  penX = originX;
  penY = originY;
  fill0 = 0;
  fill1 = 0;
  readU16();  // shape id
  readRect();  // bounds
  readStyles(version);
  fillBits = readBits(4);
  lineBits = readBits(4);
  while (!readShapeRecord(version)) {
  }
}

void Vswf::readTags() {
  for (;;) {
    int32_t code = readTagHeader();
    if (code == kSwfTagEnd || code == -1 || atEnd) return;
    if (code == kSwfTagDefineShape) {
      readShape(0);
    } else if (code == kSwfTagDefineShape2) {
      readShape(2);
    } else if (code == kSwfTagDefineShape3) {
      readShape(3);
    } else {
      // The shape reader consumes its tag exactly; anything else is skipped.
      while (position < tagEnd && readByte() != -1) {
      }
    }
  }
}

void Vswf::readStream(Ref<InputStream> input, int32_t angle) {
  stream = input;
  readDrawing(angle);
  stream->close();
  stream = nullptr;
}

void Vswf::readDrawing(int32_t angle) {
  position = 0;
  bufferPos = 0;
  bufferLen = 0;
  atEnd = false;
  tooLong = false;
  alignBits();
  fillStyleCount = 0;

  for (int i = 0; i < 4; ++i) readByte();  // signature and version
  readU32();                               // file length
  readRect();
  // File coordinates are taken relative to the middle of the frame.
  originX = penX = wrapSub(frameXMin, frameXMax) >> 1;
  originY = penY = wrapSub(frameYMin, frameYMax) >> 1;
  int32_t w = target->getWidth();
  int32_t h = target->getHeight();
  centreX = wrapShl(w, kFixedShift) >> 1;
  centreY = wrapShl(h, kFixedShift) >> 1;
  // The frame's width is fitted to the target's; y takes the same scale. A
  // frame of no width (a damaged file) draws everything at the centre.
  int32_t frameWidth = wrapSub(frameXMax, frameXMin);
  Fixed s = frameWidth == 0 ? 0 : static_cast<Fixed>(int64_t{wrapShl(w, kFixedShift)} / frameWidth);
  if (angle == 0) {
    m11 = m22 = s;
    m12 = m21 = 0;
  } else {
    Fixed c = fixedCos(angle);
    Fixed n = fixedSin(angle);
    m11 = fixedMul(s, c);
    m12 = fixedMul(s, -n);
    m22 = fixedMul(s, c);
    m21 = fixedMul(s, n);
  }
  readU16();  // frame rate
  readU16();  // frame count
  readTags();
  target->commitEdges();
}

bool Vswf::keepFile(Ref<String> name) {
  Ref<StringBuffer> path = make<StringBuffer>(*String::literal("/"));
  path->append(*name);
  Ref<InputStream> input = InputStream::open(path->toString());
  if (!input) return false;
  if (keptBytes.empty()) keptBytes = ByteArray(kSwfKeptBytes);
  int32_t length = 0;
  for (int32_t count = 0; length < kSwfKeptBytes; length += count) {
    count = input->read(keptBytes, length, kSwfKeptBytes - length);
    if (count <= 0) break;
  }
  bool tooLong = length == kSwfKeptBytes && input->read() >= 0;
  input->close();
  if (tooLong) {
    keptLength = -1;
    return false;
  }
  keptName = name;
  keptLength = length;
  return true;
}

bool Vswf::open(Ref<String> name, int32_t angle) {
  position = 0;
  // File names have no extension; the data folder is where "/" leads.
  if (!name) return false;
  bool kept = keptLength >= 0 && keptName && keptName->equals(name.get());
  if (keepsFile && (kept || keepFile(name))) {
    keptPos = 0;
    readDrawing(angle);
    keptPos = -1;
    return true;
  }
  Ref<StringBuffer> path = make<StringBuffer>(*String::literal("/"));
  path->append(*name);
  Ref<InputStream> input = InputStream::open(path->toString());
  if (!input) return false;
  readStream(input, angle);
  return true;
}

void Vswf::load(Ref<Vpolyn> polygon, Ref<String> name, int32_t w, int32_t h, int32_t edgeCapacity,
                int32_t paletteSize, int32_t angle) {
  target = polygon;
  target->init(w, h, edgeCapacity, paletteSize);
  if (!open(name, angle)) {
    printLine(String::literal("Could not open "));
    // Settle the empty shape, so it draws and answers as empty rather than
    // with what a previous build left in the store.
    target->commitEdges();
  } else if (tooLong || target->refusedCrossings) {
    Ref<StringBuffer> line = make<StringBuffer>(*String::literal("Refused "));
    line->append(*name);
    line->append(*String::literal(tooLong ? ": longer than a drawing may be (bytes): "
                                          : ": more crossings than a drawing may hold (at most, and at one x): "));
    line->append(tooLong ? kSwfMaxBytes : kMaxCrossings);
    if (!tooLong) {
      line->append(*String::literal(", "));
      line->append(kMaxCrossingsAtOneX);
    }
    printLine(line->toString());
    // Part of a drawing is not the drawing: the shape is left empty.
    target->init(w, h, edgeCapacity, paletteSize);
    target->commitEdges();
  }
}
