// swf_writer.h -- writes the uncompressed SWF subset the game's shape reader understands, from a planar map of filled regions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swf {

// Bits most significant first, as SWF packs its bit fields.
class BitWriter {
 public:
  void writeUnsigned(uint32_t value, int bits);
  void writeSigned(int32_t value, int bits);
  // Pads the current byte with zero bits.
  void align();
  void writeU8(uint32_t value);
  void writeU16(uint32_t value);
  void writeU32(uint32_t value);
  void writeBytes(const std::vector<uint8_t>& bytes);
  // The bytes written so far, the last one padded.
  const std::vector<uint8_t>& bytes();

 private:
  std::vector<uint8_t> bytes_;
  uint32_t pending_ = 0;
  int pendingBits_ = 0;
};

// The fewest bits of a UB field holding value, and of an SB field holding
// every one of values (0 when they are all zero).
int unsignedBits(uint32_t value);
int signedBits(std::initializer_list<int32_t> values);

// Rectangle in twips (1/20 of a pixel in SWF's terms; the game's reader
// only cares about ratios, since it fits the frame to its target).
struct Rect {
  int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};
void writeRect(BitWriter& out, const Rect& rect);

struct Colour {
  uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

// One piece of a boundary, from the end of the previous one: a straight edge
// to (x, y), or a quadratic curve through the control point (cx, cy).
struct Segment {
  int32_t x = 0, y = 0;
  bool curved = false;
  int32_t cx = 0, cy = 0;
};

// A run of edges between two regions of the planar map. Every edge carries
// the fills on both its sides, because the reader does not paint shapes
// over each other: the fill it keeps right of a crossing is what the edge
// says. leftFill lies left of the direction of travel with y growing
// downward (as on the screen), rightFill on the right. Fills are 1-based
// indices into Shape::fills; 0 is no fill.
struct Boundary {
  int leftFill = 0;
  int rightFill = 0;
  int32_t startX = 0, startY = 0;
  std::vector<Segment> segments;
};

// A closed polygon with `inside` filled and `outside` around it; the
// direction is chosen so that the fills fall on the right sides.
Boundary closedPolygon(const std::vector<std::pair<int32_t, int32_t>>& points, int inside, int outside);

struct Shape {
  std::vector<Colour> fills;  // fill style 1 is fills[0]
  std::vector<Boundary> boundaries;
};

// A whole file: header, tags in the order added, End.
class Movie {
 public:
  explicit Movie(Rect frame) : frame_(frame) {}
  // DefineShape (RGB colours) or, withAlpha, DefineShape3 (RGBA).
  void addShape(const Shape& shape, bool withAlpha = false);
  // Any other tag; longForm writes the 63 escape and a 32-bit length even
  // for a short body.
  void addTag(int code, const std::vector<uint8_t>& body, bool longForm = false);
  std::vector<uint8_t> bytes() const;

 private:
  Rect frame_;
  std::vector<uint8_t> tags_;
  int nextShapeId_ = 1;
};

// The body of a DefineShape / DefineShape3 tag.
std::vector<uint8_t> shapeBody(const Shape& shape, int shapeId, bool withAlpha);

// Writes the bytes to a file; false when it cannot be written.
bool saveFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace swf
