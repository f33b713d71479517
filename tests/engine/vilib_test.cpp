// vilib_test.cpp -- the image-library file, both run-length decoders, the JPEG path, eviction and image sprites.
#include "engine/vilib.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/fake_device.h"
#include "engine/viewport.h"
#include "engine/vsprite.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes varint(uint32_t v) {
  Bytes groups;
  do {
    groups.insert(groups.begin(), static_cast<uint8_t>(v & 0x7F));
    v >>= 7;
  } while (v != 0);
  for (size_t i = 0; i + 1 < groups.size(); ++i) groups[i] |= 0x80;
  return groups;
}

template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes rleRecord(uint32_t w, uint32_t h, const Bytes& data, uint32_t ax = 0, uint32_t ay = 0) {
  return Bytes{0x72} + varint(w) + varint(h) + varint(ax) + varint(ay) + varint(static_cast<uint32_t>(data.size())) +
         data;
}

Bytes library(const std::vector<Bytes>& records, uint32_t jpegBufferSize = 0) {
  Bytes file = varint(static_cast<uint32_t>(records.size())) + varint(jpegBufferSize);
  for (const Bytes& r : records) file = file + r;
  return file;
}

std::string hex(int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(v));
  return text;
}

std::vector<std::string> hexes(const IntArray& a) {
  std::vector<std::string> list;
  for (int32_t i = 0; i < a.length; ++i) list.push_back(hex(a[i]));
  return list;
}

std::vector<std::string> hexes(const std::vector<int32_t>& a) {
  std::vector<std::string> list;
  for (int32_t v : a) list.push_back(hex(v));
  return list;
}

// Library files live in a fresh program folder that the fake device names.
class VilibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vilib_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    device->setProgramFolder(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  Ref<Vilib> load(const Bytes& file, const char* name = "lib") {
    std::string path = folder + "/" + name + ".bin";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (!file.empty()) std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    return make<Vilib>(make<Vdisplay>(), String::literal(name), 0);
  }

  // The cached decode of image index, as hex pixels.
  std::vector<std::string> decoded(const Ref<Vilib>& lib, int32_t index) {
    Ref<Vpicture> p = lib->getDecodedImage(index);
    EXPECT_TRUE(p) << "image " << index;
    return p ? hexes(p->pixels) : std::vector<std::string>{};
  }

  InstalledFakeDevice device;
  std::string folder;
};

constexpr int32_t kRed = static_cast<int32_t>(0xFFF80000u);

}  // namespace

TEST_F(VilibTest, ReadsTheRecordsAndDecodesTwoSmallImages) {
  Bytes file = {0x02, 0x00, 0x72, 0x02, 0x01, 0x00, 0x00, 0x04, 0x7C, 0x00, 0x96, 0x87,
                0x72, 0x01, 0x01, 0x81, 0x00, 0x00, 0x02, 0x00, 0x1F};
  Ref<Vilib> lib = load(file);
  ASSERT_EQ(lib->count, 2);
  Ref<Vpicture> first = lib->getImage(0), second = lib->getImage(1);
  EXPECT_EQ(first->kind, 0x72);
  EXPECT_EQ(first->width, 2);
  EXPECT_EQ(first->height, 1);
  EXPECT_EQ(first->encoded.length, 4);
  EXPECT_EQ(second->anchorX, 128);
  EXPECT_EQ(second->anchorY, 0);
  EXPECT_FALSE(lib->getImage(2));
  EXPECT_FALSE(lib->getImage(-1));
  EXPECT_TRUE(first->pixels.empty()) << "nothing is decoded at load";
  EXPECT_EQ(lib->stream, nullptr) << "the file is closed after loading";

  // Red, then red again from cache entry 0; the skip runs off the end.
  EXPECT_EQ(decoded(lib, 0), hexes(std::vector<int32_t>{kRed, kRed}));
  EXPECT_EQ(decoded(lib, 1), hexes(std::vector<int32_t>{static_cast<int32_t>(0xFF0000F8u)}));
  EXPECT_EQ(first->recentlyUsed, 1);
}

TEST_F(VilibTest, RunLengthCodes) {
  const int32_t t = 0;  // transparent
  struct Case {
    const char* name;
    uint32_t w;
    Bytes stream;
    std::vector<int32_t> pixels;
  } cases[] = {
      {"a level code applies to the next colour only", 2, {0x80, 0x7C, 0x00, 0x7C, 0x00}, {0x20F80000, kRed}},
      {"levels 1-6 from codes 128-133", 6,
       {0x80, 0x00, 0x1F, 0x81, 0x00, 0x1F, 0x82, 0x00, 0x1F, 0x83, 0x00, 0x1F, 0x84, 0x00, 0x1F, 0x85, 0x00, 0x1F},
       {0x200000F8, 0x400000F8, 0x600000F8, static_cast<int32_t>(0x800000F8u), static_cast<int32_t>(0xA00000F8u),
        static_cast<int32_t>(0xC00000F8u)}},
      {"a long skip sets the level from its low bits", 17, {0x86, 0x03, 0x7C, 0x00},
       std::vector<int32_t>(16, t) + std::vector<int32_t>{0x60F80000}},
      {"a long skip with low bits 7 keeps the pending level", 17, {0x82, 0x86, 0x07, 0x7C, 0x00},
       std::vector<int32_t>(16, t) + std::vector<int32_t>{0x60F80000}},
      {"the longest long skip is 47", 48, {0x86, 0xFF, 0x7C, 0x00},
       std::vector<int32_t>(47, t) + std::vector<int32_t>{kRed}},
      {"level 0 makes the next colour transparent", 18, {0x86, 0x00, 0x7C, 0x00, 0x7C, 0x00},
       std::vector<int32_t>(17, t) + std::vector<int32_t>{kRed}},
      {"short skips of 1 and 15", 18, {0x87, 0x7C, 0x00, 0x95, 0x96},
       std::vector<int32_t>{t, kRed} + std::vector<int32_t>(15, t) + std::vector<int32_t>{kRed}},
      {"RGB555 channels shift left by 3", 1, {0x03, 0xE0}, {static_cast<int32_t>(0xFF00F800u)}},
      {"a colour cut off by the end of the data is not drawn", 2, {0x7C, 0x00, 0x7C}, {kRed, t}},
      {"each decode starts with a cleared cache", 1, {0x96}, {static_cast<int32_t>(0xFF000000u)}},
  };
  for (const Case& c : cases) {
    Ref<Vilib> lib = load(library({rleRecord(c.w, 1, c.stream)}));
    EXPECT_EQ(decoded(lib, 0), hexes(c.pixels)) << c.name;
  }
}

TEST_F(VilibTest, TheColourCacheWrapsAfter106Colours) {
  // 107 distinct colours, then cache codes 0xFF (entry 105) and 0x96 (entry 0).
  Bytes stream;
  std::vector<int32_t> colours;
  for (int32_t i = 0; i < 107; ++i) {
    int32_t rgb555 = i + 1;
    stream = stream + Bytes{static_cast<uint8_t>(rgb555 >> 8), static_cast<uint8_t>(rgb555 & 0xFF)};
    colours.push_back(((rgb555 >> 10) & 31) << 19 | ((rgb555 >> 5) & 31) << 11 | (rgb555 & 31) << 3);
  }
  stream = stream + Bytes{0xFF, 0x96};
  Ref<Vilib> lib = load(library({rleRecord(109, 1, stream)}));
  Ref<Vpicture> p = lib->getDecodedImage(0);
  ASSERT_EQ(p->pixels.length, 109);
  EXPECT_EQ(hex(p->pixels[107]), hex(colours[105] | static_cast<int32_t>(0xFF000000u))) << "entry 105: the 106th colour";
  EXPECT_EQ(hex(p->pixels[108]), hex(colours[106] | static_cast<int32_t>(0xFF000000u))) << "entry 0: the 107th colour";
}

TEST_F(VilibTest, ReadVarIntTakesSevenBitsAByteMostSignificantFirst) {
  struct Case {
    Bytes bytes;
    int32_t value;
  } cases[] = {
      {{0x05}, 5},          {{0x81, 0x00}, 128}, {{0x82, 0xAC, 0x60}, 38496}, {{0xFF, 0xFF, 0x03}, 0x1FFF83},
      {{0x83, 0xFF, 0x7F}, 65535}, {{}, -1},    {{0x81}, 0xFF},  // a -1 after the first byte ends it
  };
  for (const Case& c : cases) {
    Ref<Vilib> lib = load(Bytes{});
    std::string path = folder + "/v.bin";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!c.bytes.empty()) std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::fclose(f);
    lib->stream = InputStream::openPath(path.c_str());
    EXPECT_EQ(lib->readVarInt(), c.value) << "from " << c.bytes.size() << " bytes";
    lib->stream->close();
    lib->stream = nullptr;
  }
}

TEST_F(VilibTest, AnchorsAreSigned16Bit) {
  Ref<Vilib> lib = load(library({rleRecord(1, 1, {0x7C, 0x00}, 65535, 32768)}));
  ASSERT_EQ(lib->count, 1);
  EXPECT_EQ(lib->getImage(0)->anchorX, -1);
  EXPECT_EQ(lib->getImage(0)->anchorY, -32768);
}

TEST_F(VilibTest, DirectDrawMatchesTheCachedDecodeAndKeepsNoPixels) {
  // 3x2, row-crossing skip: red, level-3 blue, skip 2 (across the row end),
  // level-5 green, red again from the cache.
  Bytes stream = {0x7C, 0x00, 0x82, 0x00, 0x1F, 0x88, 0x84, 0x03, 0xE0, 0x96};
  Ref<Vilib> lib = load(library({rleRecord(3, 2, stream)}));
  const int32_t stride = 6, ground = 0x07204060;
  IntArray frame(stride * 4);
  for (int32_t i = 0; i < frame.length; ++i) frame[i] = ground;

  EXPECT_EQ(lib->drawImage(0, frame, stride, 4, 2, 1, 5, 3, 0, 0, 0x8000, 9, 0x8000), 0);
  EXPECT_TRUE(lib->getImage(0)->pixels.empty()) << "the direct draw keeps no pixels";
  std::vector<int32_t> expected(frame.length, ground);
  expected[1 * stride + 2] = 0xF80000;  // level 7: the colour, depth byte 0
  expected[1 * stride + 3] = blendHalf(ground, 0xF8);
  expected[2 * stride + 3] = blendThreeQuarters(ground, 0xF800);
  expected[2 * stride + 4] = 0xF80000;
  EXPECT_EQ(hexes(frame), hexes(expected));

  // The cached decode of the same stream gives the same colours at the same places.
  Ref<Vpicture> p = lib->getDecodedImage(0);
  EXPECT_EQ(hexes(p->pixels), hexes(std::vector<int32_t>{kRed, 0x600000F8, 0, 0, static_cast<int32_t>(0xA000F800u),
                                                         kRed}));
}

TEST_F(VilibTest, ANegativeSizeIsNeverDecodedIntoTheFramebuffer) {
  // Width and height 65535 read as -1: a rectangle of that "size" must not
  // start the direct decode, whose row walk would never end.
  Ref<Vilib> lib = load(library({rleRecord(65535, 65535, {0x88})}));  // a skip of 2
  IntArray frame(16);
  EXPECT_EQ(lib->drawImage(0, frame, 4, 4, 2, 2, 1, 1, 0, 0, 0x8000, 0, 0x8000), 0);
  for (int32_t i = 0; i < frame.length; ++i) EXPECT_EQ(frame[i], 0) << i;
}

TEST_F(VilibTest, APartlyCoveredDrawDecodesAndLaterWholeDrawsUseTheBlit) {
  Ref<Vilib> lib = load(library({rleRecord(2, 1, {0x7C, 0x00, 0x7C, 0x00})}));
  IntArray frame(4);
  for (int32_t i = 0; i < 4; ++i) frame[i] = static_cast<int32_t>(0xFF000000u);  // far ground
  // One pixel narrower than the image: decoded into pixels, drawn by the blit with its depth.
  lib->drawImage(0, frame, 4, 1, 0, 0, 1, 1, 0, 0, 0x8000, 3, 0x8000);
  ASSERT_EQ(lib->getImage(0)->pixels.length, 2);
  EXPECT_EQ(hex(frame[0]), hex(0x03F80000));
  EXPECT_EQ(hex(frame[1]), hex(static_cast<int32_t>(0xFF000000u)));
  // Whole now, but the pixels exist: still the blit (depth byte 3, not 0).
  lib->drawImage(0, frame, 4, 1, 2, 0, 4, 1, 2 << 15, 0, 0x8000, 3, 0x8000);
  EXPECT_EQ(hex(frame[2]), hex(0x03F80000));
  EXPECT_EQ(hex(frame[3]), hex(0x03F80000));
  EXPECT_EQ(lib->drawImage(5, frame, 4, 1, 0, 0, 1, 1, 0, 0, 0x8000, 0, 0x8000), 0) << "no such image";
}

TEST_F(VilibTest, JpegImagesDecodeBehindThePatchedSharedHeaderUnderTheirMasks) {
  Bytes header(Vilib::kJpegHeaderSize);
  for (size_t i = 0; i < header.size(); ++i) header[i] = static_cast<uint8_t>(i * 7);
  Bytes body1 = {0xD1, 0xD2, 0xD3}, body2 = {0xE1, 0xE2};
  // 8x5 = 40 pixels: 2 opaque, 3 cleared, 32 at level 3, the last 3 as decoded.
  Bytes mask1 = {(2 << 3) | 7, (3 << 3) | 0, 0 | 3};
  Bytes mask2 = {(4 << 3) | 1};
  Bytes first = Bytes{0x6A} + varint(8) + varint(5) + varint(0) + varint(0) +
                varint(static_cast<uint32_t>(header.size() + body1.size())) + varint(3) + header + body1 + mask1;
  Bytes second = Bytes{0x6A} + varint(300) + varint(2) + varint(0) + varint(0) + varint(2) + varint(1) + body2 + mask2;
  Ref<Vilib> lib = load(library({first, second}, 700));
  ASSERT_EQ(lib->count, 2);
  EXPECT_EQ(lib->getImage(0)->jpegBodyLength, 3);
  EXPECT_EQ(lib->getImage(1)->jpegBodyLength, 2);
  EXPECT_EQ(lib->getImage(1)->encoded.length, 3);

  device->jpegFill = 0x1FABCDEF;  // bits 24-28 set, to show the mask clears them
  Ref<Vpicture> p = lib->getDecodedImage(0);
  Bytes handed = header + body1;
  handed[163] = 0;
  handed[164] = 5;
  handed[165] = 0;
  handed[166] = 8;
  EXPECT_EQ(device->jpegBytes, handed) << "header patched with 5 rows of 8, then the body";
  EXPECT_EQ(device->jpegPixelCount, 40);
  std::vector<int32_t> expected = {static_cast<int32_t>(0xE0ABCDEFu), static_cast<int32_t>(0xE0ABCDEFu), 0, 0, 0};
  for (int32_t i = 0; i < 32; ++i) expected.push_back(0x60ABCDEF);
  for (int32_t i = 0; i < 3; ++i) expected.push_back(0x1FABCDEF);
  EXPECT_EQ(hexes(p->pixels), hexes(expected));

  // The second image reuses the header, patched with its own size (300 = 0x012C wide).
  lib->getDecodedImage(1);
  Bytes handed2 = header + body2;
  handed2[163] = 0;
  handed2[164] = 2;
  handed2[165] = 0x01;
  handed2[166] = 0x2C;
  EXPECT_EQ(device->jpegBytes, handed2);
  EXPECT_EQ(device->jpegPixelCount, 600);
}

TEST_F(VilibTest, EvictionGivesRecentlyUsedImagesASecondChance) {
  Ref<Vilib> lib = load(library({rleRecord(1, 1, {0x7C, 0x00}), rleRecord(2, 1, {0x7C, 0x00}),
                                 rleRecord(3, 1, {0x7C, 0x00})}));
  for (int32_t i = 0; i < 3; ++i) lib->getDecodedImage(i);
  EXPECT_TRUE(lib->evict(1));
  EXPECT_TRUE(lib->getImage(0)->pixels.empty()) << "freed in the second pass";
  EXPECT_FALSE(lib->getImage(1)->pixels.empty());
  EXPECT_EQ(lib->getImage(1)->recentlyUsed, 0) << "unmarked in the first pass";
  EXPECT_EQ(lib->clockHand, 0);

  // A sprite releasing image 2 makes it the next victim, ahead of image 1.
  lib->getDecodedImage(1);
  Ref<Vsprite> s = make<Vsprite>();
  s->setImage(lib, 2);
  s->releaseImage();
  EXPECT_EQ(lib->clockHand, 2);
  EXPECT_TRUE(lib->evict(12));
  EXPECT_TRUE(lib->getImage(2)->pixels.empty());
  EXPECT_FALSE(lib->getImage(1)->pixels.empty());

  // Asking for more than there is frees everything and says so.
  EXPECT_FALSE(lib->evict(1000));
  EXPECT_TRUE(lib->getImage(1)->pixels.empty());
}

TEST_F(VilibTest, MissingAndDamagedFilesGiveWhatTheyHold) {
  Ref<Vilib> missing = make<Vilib>(make<Vdisplay>(), String::literal("nothing-here"), 0);
  EXPECT_EQ(missing->count, 0);
  EXPECT_FALSE(missing->getDecodedImage(0));
  EXPECT_FALSE(missing->evict(1));
  IntArray frame(4);
  EXPECT_EQ(missing->drawImage(0, frame, 2, 2, 0, 0, 2, 2, 0, 0, 0x8000, 0, 0x8000), 0);

  // The count promises far more than the file holds (1000): only the
  // records present are made, the last one cut short.
  Bytes cut = Bytes{0x87, 0x68, 0x00} + rleRecord(2, 1, {0x7C, 0x00, 0x7C, 0x00}) +
              Bytes{0x72, 0x04, 0x01, 0x00, 0x00, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x7C, 0x00};
  Ref<Vilib> lib = load(cut);
  ASSERT_EQ(lib->count, 2);
  EXPECT_EQ(lib->getImage(1)->encoded.length, 2) << "a block keeps only the bytes there are";
  EXPECT_EQ(decoded(lib, 1), hexes(std::vector<int32_t>{kRed, 0, 0, 0}));

  // Another kind decodes to a transparent image; a JPEG whose body does not
  // fit the file's buffer size is not handed to the decoder but masked.
  Bytes odd = Bytes{0x51, 0x02, 0x01, 0x00, 0x00, 0x02, 0x7C, 0x00};
  Bytes jpeg = Bytes{0x6A, 0x02, 0x01, 0x00, 0x00} + varint(Vilib::kJpegHeaderSize + 4) + varint(1) +
               Bytes(Vilib::kJpegHeaderSize) + Bytes{1, 2, 3, 4} + Bytes{(1 << 3) | 7};
  Ref<Vilib> mixed = load(library({odd, jpeg}, Vilib::kJpegHeaderSize + 2));
  ASSERT_EQ(mixed->count, 2);
  EXPECT_EQ(decoded(mixed, 0), hexes(std::vector<int32_t>{0, 0}));
  EXPECT_EQ(decoded(mixed, 1), hexes(std::vector<int32_t>{static_cast<int32_t>(0xE0000000u), 0}));
  EXPECT_EQ(device->jpegPixelCount, -1) << "the decoder was never called";

  // A size no real image has (32767 x 32767) is not decoded at all.
  Ref<Vilib> huge = load(library({rleRecord(32767, 32767, {0x7C, 0x00})}));
  ASSERT_EQ(huge->count, 1);
  EXPECT_TRUE(huge->getDecodedImage(0)->pixels.empty());
  EXPECT_EQ(huge->drawImage(0, frame, 2, 2, 0, 0, 2, 2, 0, 0, 0x10000, 0, 0x8000), 0);
}

// A count beyond what a library may hold is refused before any record is
// made (ten million records once cost a gigabyte); the most it may hold
// still loads what the file has.
TEST_F(VilibTest, ACountBeyondTheLimitIsRefusedWhole) {
  struct Case {
    int32_t declared;
    int32_t count;
    bool refused;
  };
  const Case cases[] = {{Vilib::kMaxImages, 2, false}, {Vilib::kMaxImages + 1, 0, true}, {0x7FFFFFFF, 0, true}};
  for (const Case& c : cases) {
    Bytes file = varint(c.declared) + Bytes{0x00} + rleRecord(1, 1, {0x7C, 0x00}) + rleRecord(1, 1, {0x7C, 0x00});
    testing::internal::CaptureStdout();
    Ref<Vilib> lib = load(file);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lib->count, c.count) << c.declared;
    EXPECT_EQ(out.find("Refused lib.bin: more pictures than a library may hold") != std::string::npos, c.refused)
        << c.declared << ": " << out;
  }
}

TEST_F(VilibTest, GarbageStreamsLoadDecodeAndDrawWithinTheirArrays) {
  // Small records of any kind with pseudo-random data, lengths that may lie,
  // and files cut anywhere: loading, decoding and drawing every image keeps
  // within the arrays (the sanitizer builds check it).
  uint32_t seed = 12345;
  auto next = [&](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  IntArray frame(16 * 16);
  for (int32_t round = 0; round < 300; ++round) {
    uint32_t images = 1 + next(4);
    uint32_t declared = images + next(3);
    Bytes file = varint(declared) + varint(next(2) ? 0 : 700);
    for (uint32_t i = 0; i < images; ++i) {
      const uint8_t kinds[] = {0x72, 0x72, 0x6A, static_cast<uint8_t>(next(256))};
      uint8_t kind = kinds[next(4)];
      Bytes data(next(40));
      for (uint8_t& b : data) b = static_cast<uint8_t>(next(256));
      uint32_t length = next(4) ? static_cast<uint32_t>(data.size()) : next(100);
      file = file + Bytes{kind} + varint(next(17)) + varint(next(17)) + varint(next(70000)) + varint(next(70000)) +
             varint(length);
      if (kind == 0x6A) file = file + varint(next(12));
      file = file + data;
    }
    file.resize(file.size() - next(static_cast<uint32_t>(file.size()) / 2 + 1));
    Ref<Vilib> lib = load(file);
    ASSERT_LE(lib->count, static_cast<int32_t>(declared));
    for (int32_t i = 0; i < lib->count; ++i) {
      Ref<Vpicture> p = lib->getImage(i);
      ASSERT_TRUE(p);
      ASSERT_LE(p->jpegBodyLength, p->encoded.length);
      // Whole when the image fits the frame (the direct decode), else clipped.
      int32_t w = p->width > 0 && p->width <= 16 ? p->width : 16;
      int32_t h = p->height > 0 && p->height <= 16 ? p->height : 16;
      lib->drawImage(i, frame, 16, 16, 0, 0, w, h, 0, 0, 0x8000, 0, 0x8000);
      lib->drawImage(i, frame, 16, 16, 0, 0, 16, 16, 0x8000, 0, 0x6000, 0, 0x4000);
      lib->getImage(i)->drawShadow(frame, 16, 16, 0, 0, 16, 16, 0, 0, 0x8000, 0, 128);
      if (round % 5 == 0) lib->evict(1);
    }
  }
}

TEST_F(VilibTest, SpritesTakeSizeAndAnchorFromTheirImageAndDrawIt) {
  Ref<Vilib> lib = load(library({rleRecord(2, 2, {0x7C, 0x00, 0x96, 0x96, 0x96}, 1, 1), rleRecord(3, 1, {0x00, 0x1F}, 2, 0)}));
  Ref<Vsprite> s = make<Vsprite>();
  s->setImage(lib, 0);
  EXPECT_EQ((std::vector<int32_t>{s->width, s->height, s->anchorX, s->anchorY}), (std::vector<int32_t>{2, 2, 1, 1}));
  s->setSize(9, 9);
  s->setImage(lib, 0);
  EXPECT_EQ(s->width, 9) << "the same library and index change nothing";
  s->setImageIndex(1);
  EXPECT_EQ((std::vector<int32_t>{s->width, s->height, s->anchorX, s->anchorY}), (std::vector<int32_t>{3, 1, 2, 0}));
  s->setImageIndex(7);
  EXPECT_EQ(s->imageIndex, 7);
  EXPECT_EQ(s->width, 3) << "an index without an entry keeps size and anchor";
  s->setImageIndex(0);

  // Drawn through the library at its anchored place, whole and unscaled
  // (the direct decode), instead of any fill.
  Ref<Viewport> root = make<Viewport>();
  root->setSize(6, 6);
  root->setColour(static_cast<int32_t>(0xFF000040u));
  s->setColour(static_cast<int32_t>(0xFF00FF00u));
  s->setPosition(3, 2);
  root->appendChild(s);
  root->render();
  for (int32_t py = 0; py < 6; ++py) {
    for (int32_t px = 0; px < 6; ++px) {
      bool inImage = px >= 2 && px < 4 && py >= 1 && py < 3;
      int32_t expected = inImage ? 0xF80000 : static_cast<int32_t>(0xFF000040u);
      EXPECT_EQ(hex(root->frameBuffer[py * 6 + px]), hex(expected)) << "pixel (" << px << ", " << py << ")";
    }
  }
  root->removeAllChildren();
}
