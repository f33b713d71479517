// swf_writer.cpp -- bit packing, minimal field widths, shape records and tags of the SWF writer.
#include "swf/swf_writer.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace swf {

namespace {

// Turns shapes into the bytes of an uncompressed SWF file. BitWriter packs the fields; shapeBody
// uses it to encode one shape as bounds, fills and relative edges, and Movie wraps each body in a
// tag and collects the tags until bytes() puts the file header before them and the closing tags
// after. Field widths are computed from the values before they are written, and a signed value too
// wide for its field throws instead of being cut. Within a shape, the order of the writes is the
// format, because each record is read relative to the pen and fills left by the one before.
constexpr int kTagEnd = 0;
constexpr int kTagShowFrame = 1;
constexpr int kTagDefineShape = 2;
constexpr int kTagDefineShape3 = 32;
// A tag length of 63 in the short header means a 32-bit length follows.
constexpr uint32_t kLongLength = 63;
// Edge coordinates are SB[n + 2] with n in 4 bits.
constexpr int kMaxEdgeBits = 17;
constexpr int kFileVersion = 8;
constexpr uint32_t kFrameRate = 12 << 8;  // 8.8 fixed point frames per second

// Style-change flags of a shape record.
constexpr uint32_t kMoveTo = 0x01;
constexpr uint32_t kFill0 = 0x02;
constexpr uint32_t kFill1 = 0x04;

// Code and length share 16 bits, the length in the low six: code 2 with a 10-byte body gives 2 <<
// 6 | 10 = 138. A body of 63 bytes or more takes the long form, since 63 itself is the marker;
// longForm forces it for shorter bodies too.
void writeTag(std::vector<uint8_t>& out, int code, const std::vector<uint8_t>& body, bool longForm) {
  BitWriter w;
  if (!longForm && body.size() < kLongLength) {
    w.writeU16(static_cast<uint32_t>(code) << 6 | static_cast<uint32_t>(body.size()));
  } else {
    w.writeU16(static_cast<uint32_t>(code) << 6 | kLongLength);
    w.writeU32(static_cast<uint32_t>(body.size()));
  }
  w.writeBytes(body);
  const std::vector<uint8_t>& b = w.bytes();
  out.insert(out.end(), b.begin(), b.end());
}

void writeColour(BitWriter& out, const Colour& c, bool withAlpha) {
  out.writeU8(c.red);
  out.writeU8(c.green);
  out.writeU8(c.blue);
  if (withAlpha) out.writeU8(c.alpha);
}

// 255 is the escape for a 16-bit count, so a count of exactly 255 already needs the extended form.
void writeStyleCount(BitWriter& out, size_t count, bool extended) {
  if (count >= 255) {
    if (!extended) throw std::runtime_error("DefineShape holds at most 254 fill styles");
    out.writeU8(255);
    out.writeU16(static_cast<uint32_t>(count));
  } else {
    out.writeU8(static_cast<uint32_t>(count));
  }
}

// Encodes one segment relative to the pen at (fromX, fromY). All deltas of a record share one
// width, stored less 2, hence the minimum of 2 bits even for tiny steps. At the 17-bit limit a
// delta may run from -65536 to 65535; a longer one throws before any bit of the record is written.
void writeEdge(BitWriter& out, const Segment& s, int32_t fromX, int32_t fromY) {
  if (s.curved) {
    int32_t cdx = s.cx - fromX, cdy = s.cy - fromY;
    // The end point is measured from the control point, not from the pen.
    int32_t adx = s.x - s.cx, ady = s.y - s.cy;
    int bits = std::max(2, signedBits({cdx, cdy, adx, ady}));
    if (bits > kMaxEdgeBits) throw std::runtime_error("curve too long for one edge record");
    out.writeUnsigned(1, 1);  // edge
    out.writeUnsigned(0, 1);  // curved
    out.writeUnsigned(static_cast<uint32_t>(bits - 2), 4);
    out.writeSigned(cdx, bits);
    out.writeSigned(cdy, bits);
    out.writeSigned(adx, bits);
    out.writeSigned(ady, bits);
    return;
  }
  int32_t dx = s.x - fromX, dy = s.y - fromY;
  int bits = std::max(2, signedBits({dx, dy}));
  if (bits > kMaxEdgeBits) throw std::runtime_error("line too long for one edge record");
  out.writeUnsigned(1, 1);  // edge
  out.writeUnsigned(1, 1);  // straight
  out.writeUnsigned(static_cast<uint32_t>(bits - 2), 4);
  if (dx != 0 && dy != 0) {
    out.writeUnsigned(1, 1);  // general line
    out.writeSigned(dx, bits);
    // A zero-length segment has dx == 0 and so goes out as a vertical line with dy 0.
    out.writeSigned(dy, bits);
  } else if (dx == 0) {
    out.writeUnsigned(0, 1);
    out.writeUnsigned(1, 1);  // vertical
    out.writeSigned(dy, bits);
  } else {
    out.writeUnsigned(0, 1);
    out.writeUnsigned(0, 1);  // horizontal
    out.writeSigned(dx, bits);
  }
}

}  // namespace

// Appends the low `bits` bits of value, highest first, and drops higher ones without a check. Bits
// gather in pending_ until eight make a byte; a width of 0 writes nothing.
void BitWriter::writeUnsigned(uint32_t value, int bits) {
  for (int i = bits - 1; i >= 0; --i) {
    pending_ = pending_ << 1 | ((value >> i) & 1);
    if (++pendingBits_ == 8) {
      bytes_.push_back(static_cast<uint8_t>(pending_));
      pending_ = 0;
      pendingBits_ = 0;
    }
  }
}

// Checks the two's-complement range before writing: 3 bits hold -4 to 3. A width of 0 accepts only
// the value 0, which matches what signedBits returns for all zeros.
void BitWriter::writeSigned(int32_t value, int bits) {
  bool fits = bits >= 32 || (bits == 0 ? value == 0
                                         : value >= -(int64_t{1} << (bits - 1)) && value < (int64_t{1} << (bits - 1)));
  if (!fits) throw std::runtime_error("value does not fit its bit field");
  writeUnsigned(static_cast<uint32_t>(value), bits);
}

// Fills the unfinished byte with zero bits; on a byte boundary it does nothing.
void BitWriter::align() {
  if (pendingBits_ > 0) writeUnsigned(0, 8 - pendingBits_);
}

// Byte-sized fields start on a byte boundary, so any bits still pending are padded out first.
void BitWriter::writeU8(uint32_t value) {
  align();
  bytes_.push_back(static_cast<uint8_t>(value));
}

void BitWriter::writeU16(uint32_t value) {
  writeU8(value & 0xFF);
  writeU8(value >> 8 & 0xFF);
}

void BitWriter::writeU32(uint32_t value) {
  writeU16(value & 0xFFFF);
  writeU16(value >> 16);
}

void BitWriter::writeBytes(const std::vector<uint8_t>& bytes) {
  align();
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

// Pads the last partial byte, so calling this between two bit fields would insert zeros there. The
// reference is to the writer's own buffer: copy it if it must outlive the writer.
const std::vector<uint8_t>& BitWriter::bytes() {
  align();
  return bytes_;
}

int unsignedBits(uint32_t value) {
  int bits = 0;
  while (bits < 32 && (value >> bits) != 0) ++bits;
  return bits;
}

// Smallest width that holds every value with its sign: 5 needs 3 + 1 = 4 bits, -4 needs 2 + 1 = 3
// because its complement is 3. All zeros give 0.
int signedBits(std::initializer_list<int32_t> values) {
  int bits = 0;
  for (int32_t v : values) {
    if (v == 0) continue;
    // A negative value needs the bits of its complement plus the sign.
    uint32_t magnitude = v < 0 ? ~static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    bits = std::max(bits, unsignedBits(magnitude) + 1);
  }
  return bits;
}

// One width serves all four sides. For 0 to 10240 both ways it is 15 bits, so the rectangle takes
// 5 + 4 * 15 = 65 bits, padded to 9 bytes.
void writeRect(BitWriter& out, const Rect& r) {
  out.align();
  int bits = signedBits({r.xMin, r.xMax, r.yMin, r.yMax});
  out.writeUnsigned(static_cast<uint32_t>(bits), 5);
  out.writeSigned(r.xMin, bits);
  out.writeSigned(r.xMax, bits);
  out.writeSigned(r.yMin, bits);
  out.writeSigned(r.yMax, bits);
  out.align();
}

Boundary closedPolygon(const std::vector<std::pair<int32_t, int32_t>>& points, int inside, int outside) {
  // Twice the signed area; positive when the points run clockwise on a
  // screen whose y grows downward, which puts the inside on the right.
  int64_t area = 0;
  // (0,0), (10,0), (10,10) sums to 100: clockwise, so the inside goes on the right. A zero area is
  // treated like the other direction.
  for (size_t i = 0; i < points.size(); ++i) {
    auto [ax, ay] = points[i];
    auto [bx, by] = points[(i + 1) % points.size()];
    area += static_cast<int64_t>(ax) * by - static_cast<int64_t>(bx) * ay;
  }
  Boundary b;
  b.leftFill = area > 0 ? outside : inside;
  b.rightFill = area > 0 ? inside : outside;
  if (points.empty()) return b;
  b.startX = points[0].first;
  b.startY = points[0].second;
  // Runs one past the last index, and the modulo brings it back to point 0, so the closing edge is
  // explicit.
  for (size_t i = 1; i <= points.size(); ++i) {
    auto [x, y] = points[i % points.size()];
    b.segments.push_back(Segment{x, y});
  }
  return b;
}

std::vector<uint8_t> shapeBody(const Shape& shape, int shapeId, bool withAlpha) {
  BitWriter out;
  out.writeU16(static_cast<uint32_t>(shapeId));

  // Inverted extremes make the first point included set all four sides.
  Rect bounds{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
  auto include = [&bounds](int32_t x, int32_t y) {
    bounds.xMin = std::min(bounds.xMin, x);
    bounds.xMax = std::max(bounds.xMax, x);
    bounds.yMin = std::min(bounds.yMin, y);
    bounds.yMax = std::max(bounds.yMax, y);
  };
  for (const Boundary& b : shape.boundaries) {
    include(b.startX, b.startY);
    for (const Segment& s : b.segments) {
      include(s.x, s.y);
      // A quadratic curve stays within the triangle of its ends and control point, so including
      // the control point covers it, if sometimes with room to spare.
      if (s.curved) include(s.cx, s.cy);
    }
  }
  if (shape.boundaries.empty()) bounds = Rect{};
  writeRect(out, bounds);

  writeStyleCount(out, shape.fills.size(), withAlpha);
  for (const Colour& c : shape.fills) {
    out.writeU8(0x00);  // solid fill
    writeColour(out, c, withAlpha);
  }
  writeStyleCount(out, 0, withAlpha);  // no line styles

  // Index 0 means no fill and the fills count from 1, so the width must hold the count itself: 3
  // fills need 2 bits.
  int fillBits = unsignedBits(static_cast<uint32_t>(shape.fills.size()));
  out.writeUnsigned(static_cast<uint32_t>(fillBits), 4);
  out.writeUnsigned(0, 4);  // line bits

  // These mirror the state a reader holds at this point, so that only changes are written; they
  // must be updated exactly as the records change it.
  int32_t penX = 0, penY = 0;
  int fill0 = 0, fill1 = 0;
  bool first = true;
  for (const Boundary& b : shape.boundaries) {
    if (b.leftFill < 0 || b.rightFill < 0 || b.leftFill > static_cast<int>(shape.fills.size()) ||
        b.rightFill > static_cast<int>(shape.fills.size())) {
      throw std::runtime_error("boundary names a fill the shape does not have");
    }
    uint32_t flags = 0;
    // The reader starts each shape with its pen at the origin but its current
    // point where the last shape left it: the first boundary always moves.
    bool move = first || b.startX != penX || b.startY != penY;
    first = false;
    if (move) flags |= kMoveTo;
    if (b.leftFill != fill0) flags |= kFill0;
    if (b.rightFill != fill1) flags |= kFill1;
    // With nothing changed no record may be written: a style change with no flags would read as
    // the end of the shape.
    if (flags != 0) {
      out.writeUnsigned(0, 1);  // style change
      out.writeUnsigned(flags, 5);
      if (move) {
        int bits = signedBits({b.startX, b.startY});
        out.writeUnsigned(static_cast<uint32_t>(bits), 5);
        out.writeSigned(b.startX, bits);
        out.writeSigned(b.startY, bits);
      }
      // The fields follow in fixed order: move, left fill, right fill.
      if (flags & kFill0) out.writeUnsigned(static_cast<uint32_t>(b.leftFill), fillBits);
      if (flags & kFill1) out.writeUnsigned(static_cast<uint32_t>(b.rightFill), fillBits);
    }
    penX = b.startX;
    penY = b.startY;
    fill0 = b.leftFill;
    fill1 = b.rightFill;
    for (const Segment& s : b.segments) {
      writeEdge(out, s, penX, penY);
      // Edges are relative, so the next one starts from this end point.
      penX = s.x;
      penY = s.y;
    }
  }
  out.writeUnsigned(0, 6);  // end record: style change with no flags
  return out.bytes();
}

// The body is built before writeTag runs, so a shape that throws adds nothing to tags_, though its
// id is used up.
void Movie::addShape(const Shape& shape, bool withAlpha) {
  writeTag(tags_, withAlpha ? kTagDefineShape3 : kTagDefineShape, shapeBody(shape, nextShapeId_++, withAlpha),
           false);
}

void Movie::addTag(int code, const std::vector<uint8_t>& body, bool longForm) {
  writeTag(tags_, code, body, longForm);
}

// Assembles the file from copies and leaves the movie unchanged, so more tags can be added and
// bytes() called again.
std::vector<uint8_t> Movie::bytes() const {
  BitWriter rest;
  writeRect(rest, frame_);
  rest.writeU16(kFrameRate);
  rest.writeU16(1);  // frame count
  rest.writeBytes(tags_);
  // The length field needs the size of everything after it, so this part is finished first.
  std::vector<uint8_t> tail = rest.bytes();
  writeTag(tail, kTagShowFrame, {}, false);
  writeTag(tail, kTagEnd, {}, false);

  BitWriter out;
  out.writeU8('F');  // uncompressed
  out.writeU8('W');
  out.writeU8('S');
  out.writeU8(kFileVersion);
  // The length counts the whole file, including the 8 bytes of signature, version and this field.
  out.writeU32(static_cast<uint32_t>(8 + tail.size()));
  out.writeBytes(tail);
  return out.bytes();
}

bool saveFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closes the file even after a short write, and counts a failed close as a failed save.
  return std::fclose(f) == 0 && ok;
}

}  // namespace swf
