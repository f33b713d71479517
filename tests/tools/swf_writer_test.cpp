// swf_writer_test.cpp -- the SWF writer's bit packing, field widths, tag headers and file header, byte for byte.
#include "swf/swf_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(SwfWriter, FieldWidthsAreMinimal) {
  struct Case {
    int32_t value;
    int bits;
  };
  for (Case c : {Case{0, 0}, {1, 2}, {-1, 1}, {-2, 2}, {3, 3}, {-4, 3}, {4, 4}, {-5, 4}, {11000, 15},
                 {-65536, 17}, {65535, 17}}) {
    EXPECT_EQ(swf::signedBits({c.value}), c.bits) << "value " << c.value;
  }
  EXPECT_EQ(swf::signedBits({3, -9, 0}), 5);
  EXPECT_EQ(swf::unsignedBits(0), 0);
  EXPECT_EQ(swf::unsignedBits(1), 1);
  EXPECT_EQ(swf::unsignedBits(48), 6);
}

TEST(SwfWriter, BitsGoMostSignificantFirstAndBytesLittleEndian) {
  swf::BitWriter w;
  w.writeUnsigned(0b101, 3);
  w.writeSigned(-3, 3);  // 101
  w.writeUnsigned(1, 1);
  w.writeU16(0x1234);  // aligns first: 10110110 -> 0xB6 (one padding bit)
  w.writeU32(0xA1B2C3D4);
  EXPECT_EQ(w.bytes(), (Bytes{0xB6, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1}));
  swf::BitWriter tooWide;
  EXPECT_THROW(tooWide.writeSigned(4, 3), std::runtime_error);
}

// The frame of a 550 x 400 pixel movie as every SWF file of that size has it.
TEST(SwfWriter, RectMatchesTheKnownEncoding) {
  swf::BitWriter w;
  swf::writeRect(w, swf::Rect{0, 11000, 0, 8000});
  EXPECT_EQ(w.bytes(), (Bytes{0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00}));
}

TEST(SwfWriter, HeaderTagsAndLengths) {
  swf::Movie movie(swf::Rect{0, 11000, 0, 8000});
  movie.addTag(9, {1, 2, 3});
  movie.addTag(9, {4}, true);
  movie.addTag(77, Bytes(70, 0xEE));  // too long for the short form
  Bytes b = movie.bytes();
  ASSERT_GE(b.size(), 8u);
  EXPECT_EQ((Bytes{b.begin(), b.begin() + 4}), (Bytes{'F', 'W', 'S', 8}));
  uint32_t length = b[4] | b[5] << 8 | b[6] << 16 | static_cast<uint32_t>(b[7]) << 24;
  EXPECT_EQ(length, b.size());
  // Frame, frame rate 12.0, one frame.
  Bytes expected = {0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 0x0C, 0x01, 0x00};
  expected.reserve(b.size());  // room up front: g++ 12 -O3 misreads the growth of a 13-byte vector (-Warray-bounds)
  // Short tag 9 of 3 bytes: (9 << 6) | 3.
  expected.insert(expected.end(), {0x43, 0x02, 1, 2, 3});
  // Long form of tag 9: (9 << 6) | 63 and a 32-bit length.
  expected.insert(expected.end(), {0x7F, 0x02, 1, 0, 0, 0, 4});
  expected.insert(expected.end(), {0x7F, 0x13, 70, 0, 0, 0});
  expected.insert(expected.end(), 70, 0xEE);
  expected.insert(expected.end(), {0x40, 0x00, 0x00, 0x00});  // ShowFrame, End
  EXPECT_EQ((Bytes{b.begin() + 8, b.end()}), expected);
}

// One triangle with one fill: every field of the shape body in order.
TEST(SwfWriter, ShapeBodyFields) {
  swf::Shape shape;
  shape.fills.push_back({0x11, 0x22, 0x33, 0x44});
  shape.boundaries.push_back(swf::closedPolygon({{0, 0}, {8, 0}, {0, 2}}, 1, 0));
  Bytes body = swf::shapeBody(shape, 5, false);

  swf::BitWriter w;
  w.writeU16(5);
  swf::writeRect(w, swf::Rect{0, 8, 0, 2});
  w.writeU8(1);  // one fill style
  w.writeU8(0);  // solid
  w.writeU8(0x11);
  w.writeU8(0x22);
  w.writeU8(0x33);
  w.writeU8(0);            // no line styles
  w.writeUnsigned(1, 4);   // fill bits
  w.writeUnsigned(0, 4);   // line bits
  // Clockwise on the screen: the fill is on the right (fill 1), nothing on the left.
  w.writeUnsigned(0, 1);
  w.writeUnsigned(0x01 | 0x04, 5);  // move, fill 1
  w.writeUnsigned(0, 5);            // move to (0, 0) in no bits
  w.writeUnsigned(1, 1);            // fill 1 = style 1
  // (0,0) -> (8,0): horizontal, 5 bits.
  w.writeUnsigned(0b11, 2);
  w.writeUnsigned(3, 4);
  w.writeUnsigned(0b00, 2);
  w.writeSigned(8, 5);
  // (8,0) -> (0,2): general, 4 bits (-8 fits).
  w.writeUnsigned(0b11, 2);
  w.writeUnsigned(2, 4);
  w.writeUnsigned(1, 1);
  w.writeSigned(-8, 4);
  w.writeSigned(2, 4);
  // (0,2) -> (0,0): vertical, 2 bits, the field's smallest.
  w.writeUnsigned(0b11, 2);
  w.writeUnsigned(0, 4);
  w.writeUnsigned(0b01, 2);
  w.writeSigned(-2, 2);
  w.writeUnsigned(0, 6);  // end record
  EXPECT_EQ(body, w.bytes());

  Bytes withAlpha = swf::shapeBody(shape, 5, true);
  EXPECT_EQ(withAlpha.size(), body.size() + 1) << "DefineShape3 adds the alpha byte";
}

TEST(SwfWriter, PolygonDirectionPutsTheFillsOnTheirSides) {
  swf::Boundary clockwise = swf::closedPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, 1);
  EXPECT_EQ(clockwise.rightFill, 2);
  EXPECT_EQ(clockwise.leftFill, 1);
  swf::Boundary anticlockwise = swf::closedPolygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 2, 1);
  EXPECT_EQ(anticlockwise.leftFill, 2);
  EXPECT_EQ(anticlockwise.rightFill, 1);
  EXPECT_EQ(anticlockwise.segments.back().x, 0) << "the boundary closes at its start";
  EXPECT_EQ(anticlockwise.segments.back().y, 0);
}

TEST(SwfWriter, RefusesWhatTheFormatCannotHold) {
  swf::Shape shape;
  shape.fills.push_back({});
  shape.boundaries.push_back(swf::closedPolygon({{0, 0}, {10, 0}, {0, 10}}, 2, 0));
  EXPECT_THROW(swf::shapeBody(shape, 1, false), std::runtime_error) << "fill 2 of a one-fill shape";
  shape.boundaries = {swf::closedPolygon({{0, 0}, {70000, 0}, {0, 10}}, 1, 0)};
  EXPECT_THROW(swf::shapeBody(shape, 1, false), std::runtime_error) << "an edge wider than 17 bits";
}

}  // namespace
