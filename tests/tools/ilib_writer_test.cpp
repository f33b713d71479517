// ilib_writer_test.cpp -- the image-library writer against the game's loader: every code kind, both decoders, JPEG images, the sample library.
#include "ilib/ilib_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/fake_device.h"
#include "engine/vdisplay.h"
#include "engine/vilib.h"
#include "engine/viewport.h"
#include "engine/vsprite.h"
#include "ilib/jpeg_encoder.h"
#include "ilib/png_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string hex(int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(v));
  return text;
}

RgbaImage blank(int w, int h) {
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.argb.assign(static_cast<size_t>(w) * h, 0);
  return image;
}

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

// Alpha that quantises to each coverage level exactly.
uint32_t withLevel(uint32_t rgb, int level) { return (static_cast<uint32_t>(level * 255 / 7) << 24) | rgb; }

// libjpeg's decode into 0xRRGGBB, as the shell's decoder does it: false on
// any error, never a pixel past count.
struct JpegTrap {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};
void escapeJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegTrap*>(info->err)->escape, 1); }

bool decodeWithLibjpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t count) {
  jpeg_decompress_struct info;
  JpegTrap trap;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = escapeJpegError;
  if (setjmp(trap.escape)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  std::vector<uint8_t> row(static_cast<size_t>(info.output_width) * 3);
  int32_t at = 0;
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (size_t x = 0; x < info.output_width && at < count; ++x, ++at) {
      pixels[at] = (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

std::vector<int32_t> decodeWithLibjpeg(const Bytes& jpeg, int32_t count) {
  std::vector<int32_t> pixels(static_cast<size_t>(count), 0);
  EXPECT_TRUE(decodeWithLibjpeg(jpeg.data(), static_cast<int32_t>(jpeg.size()), pixels.data(), count));
  return pixels;
}

// The fake device with a real JPEG decoder behind decodeJpeg.
class LibjpegDevice : public FakeDevice {
 public:
  bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t count) override {
    ++decodes;
    return decodeWithLibjpeg(bytes, length, pixels, count);
  }
  int decodes = 0;
};

// Libraries are written into a fresh program folder and read by the game's loader.
class IlibWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installDevice(&jpegDevice);
    char pattern[] = "/tmp/ilib_writer_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    jpegDevice.setProgramFolder(folder);
  }
  void TearDown() override {
    installDevice(nullptr);
    std::filesystem::remove_all(folder);
  }

  Ref<Vilib> loadBytes(const Bytes& file) {
    std::FILE* f = std::fopen((folder + "/lib.bin").c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (!file.empty()) std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    return make<Vilib>(make<Vdisplay>(), String::literal("lib"), 0);
  }

  Ref<Vilib> write(const std::vector<ilib::Picture>& pictures) {
    Bytes file;
    std::string error;
    EXPECT_TRUE(ilib::writeImageLibrary(pictures, file, error)) << error;
    return loadBytes(file);
  }

  LibjpegDevice jpegDevice;
  std::string folder;
};

ilib::Picture runLength(const RgbaImage& image, int ax = 0, int ay = 0) {
  ilib::Picture p;
  p.image = image;
  p.anchorX = ax;
  p.anchorY = ay;
  return p;
}

ilib::Picture jpegPicture(const RgbaImage& image, Bytes jpeg = {}) {
  ilib::Picture p;
  p.kind = ilib::Kind::Jpeg;
  p.image = image;
  p.jpeg = std::move(jpeg);
  return p;
}

// Compares the cached decode with the quantised source, and the direct
// decode into a framebuffer with the blit of that decode at depth 0 (where
// both must agree), over a patterned background at an offset.
void expectRoundTrip(Vilib& lib, int32_t index, const RgbaImage& source) {
  const int w = source.width, h = source.height;
  const int32_t stride = w + 5, rows = h + 4, left = 3, top = 2;
  IntArray direct(stride * rows), blit(stride * rows);
  for (int32_t i = 0; i < direct.length; ++i) direct[i] = blit[i] = (i * 0x10305) & 0xFFFFFF;
  ASSERT_TRUE(lib.getImage(index));
  ASSERT_TRUE(lib.getImage(index)->pixels.empty());
  lib.drawImage(index, direct, stride, rows, left, top, left + w, top + h, left << 15, top << 15, 0x8000, 0, 0x8000);
  ASSERT_TRUE(lib.getImage(index)->pixels.empty()) << "the whole, unscaled, opaque draw keeps no pixels";

  Ref<Vpicture> picture = lib.getDecodedImage(index);
  ASSERT_EQ(picture->pixels.length, w * h);
  int mismatches = 0;
  for (int i = 0; i < w * h && mismatches < 5; ++i) {
    int32_t expected = ilib::decodedPixel(source.argb[static_cast<size_t>(i)]);
    if (picture->pixels[i] != expected) {
      ++mismatches;
      ADD_FAILURE() << "image " << index << " pixel (" << i % w << ", " << i / w << "): decoded "
                    << hex(picture->pixels[i]) << ", expected " << hex(expected) << " from source "
                    << hex(static_cast<int32_t>(source.argb[static_cast<size_t>(i)]));
    }
  }
  picture->draw(blit, stride, rows, left, top, left + w, top + h, left << 15, top << 15, 0x8000, 0, 0x8000);
  for (int32_t i = 0; i < direct.length && mismatches < 5; ++i) {
    if (direct[i] != blit[i]) {
      ++mismatches;
      ADD_FAILURE() << "image " << index << " framebuffer (" << i % stride << ", " << i / stride << "): direct "
                    << hex(direct[i]) << ", blit " << hex(blit[i]);
    }
  }
}

// The images every code kind is tried on.
struct Case {
  const char* name;
  RgbaImage image;
};

std::vector<Case> roundTripCases() {
  std::vector<Case> cases;
  {
    // Every colour new: literal codes only; black first comes from the
    // cleared cache, and channels round to the decoder's steps of 8.
    RgbaImage im = blank(6, 2);
    const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x030405, 0x040404, 0xFCFDFE, 0x123456,
                                0xF8F8F8, 0x7F8081, 0x010203, 0xABCDEF, 0xFB0000, 0x00FF07};
    for (int i = 0; i < 12; ++i) im.argb[static_cast<size_t>(i)] = opaque(colours[i]);
    cases.push_back({"SingleColours", im});
  }
  {
    // Colours repeated in a pattern: one byte each from the cache.
    RgbaImage im = blank(9, 7);
    for (size_t i = 0; i < im.argb.size(); ++i) im.argb[i] = opaque(0x204060u * static_cast<uint32_t>(i % 4 + 1));
    cases.push_back({"CachedColours", im});
  }
  {
    // Every level after every kind of code: after a colour, after a short
    // skip, after a long skip (which carries the level itself).
    RgbaImage im = blank(40, 8);
    for (int level = 1; level <= 7; ++level) {
      im.argb[static_cast<size_t>(level - 1)] = withLevel(0x10E060, level);
      im.argb[static_cast<size_t>(40 + level * 3)] = withLevel(0xE01060, level);
      im.argb[static_cast<size_t>(120 + level * 25)] = withLevel(0x6060E0, level);
    }
    // Alpha just either side of the level boundaries.
    const uint32_t alphas[] = {1, 18, 19, 54, 55, 91, 92, 127, 128, 163, 164, 200, 201, 236, 237, 254};
    for (int i = 0; i < 16; ++i) im.argb[static_cast<size_t>(300 + i)] = (alphas[i] << 24) | 0xC0A080;
    cases.push_back({"EveryLevel", im});
  }
  {
    // Transparent runs of every awkward length, across row ends, and a
    // transparent end that costs nothing.
    RgbaImage im = blank(13, 56);  // 699 pixels of runs, then a transparent end
    size_t at = 0;
    for (int run : {1, 2, 14, 15, 16, 17, 46, 47, 48, 62, 63, 64, 94, 95, 100}) {
      at += static_cast<size_t>(run);
      im.argb[at++] = opaque(0x808080);
    }
    cases.push_back({"ShortAndLongSkips", im});
  }
  {
    // More distinct colours than the cache holds, then the first ones
    // again (long overwritten) and recent ones (still cached).
    RgbaImage im = blank(16, 20);
    for (uint32_t i = 0; i < 130; ++i) im.argb[i] = opaque(((i >> 5) << 19) | ((i & 31) << 11) | 0x000008);
    for (uint32_t i = 0; i < 130; ++i) im.argb[130 + i] = im.argb[i];
    for (size_t i = 260; i < im.argb.size(); ++i) im.argb[i] = im.argb[259 - (i - 260) % 20];
    cases.push_back({"CacheWraps", im});
  }
  {
    // Noise: any colour, any alpha, clusters of transparency.
    RgbaImage im = blank(37, 29);
    std::mt19937 random(7);
    for (uint32_t& p : im.argb) {
      uint32_t r = random();
      p = (r % 3 == 0) ? 0 : (r % 5 == 0 ? opaque(0x336699) : r);
    }
    cases.push_back({"Noise", im});
  }
  return cases;
}

TEST_F(IlibWriterTest, QuantisationIsToTheNearestValueTheDecoderGives) {
  // Channels go to the nearest multiple of 8 up to 248 (a tie goes up), alpha to the nearest
  // of the 8 levels; level 7 is stored with the whole top byte set.
  const std::pair<uint32_t, uint32_t> table[] = {
      {0xFF030405, 0xFF000808}, {0xFFFCFDFE, 0xFFF8F8F8}, {0xFF7F8081, 0xFF808080}, {0xFFF3F4FB, 0xFFF0F8F8},
      {0x12FFFFFF, 0x00000000}, {0x13FFFFFF, 0x20F8F8F8}, {0x36101010, 0x20101010}, {0x37101010, 0x40101010},
      {0x5B000000, 0x40000000}, {0x5C000000, 0x60000000}, {0x80000000, 0x80000000}, {0xEC0000FF, 0xC00000F8},
      {0xED0000FF, 0xFF0000F8}, {0x00FFFFFF, 0x00000000},
  };
  for (auto [source, decoded] : table) {
    EXPECT_EQ(hex(ilib::decodedPixel(source)), hex(static_cast<int32_t>(decoded))) << "source " << hex(static_cast<int32_t>(source));
  }
}

TEST_F(IlibWriterTest, EveryImageRoundTripsThroughBothDecoders) {
  std::vector<Case> cases = roundTripCases();
  std::vector<ilib::Picture> pictures;
  for (const Case& c : cases) pictures.push_back(runLength(c.image, 1, 2));
  Ref<Vilib> lib = write(pictures);
  ASSERT_EQ(lib->count, static_cast<int32_t>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Ref<Vpicture> p = lib->getImage(static_cast<int32_t>(i));
    EXPECT_EQ(p->kind, Vpicture::kRunLength);
    EXPECT_EQ(p->width, cases[i].image.width);
    EXPECT_EQ(p->height, cases[i].image.height);
    expectRoundTrip(*lib, static_cast<int32_t>(i), cases[i].image);
  }
}

TEST_F(IlibWriterTest, TheStreamsUseEveryCodeKind) {
  // Classes: 0 colour, 1 level, 2 long skip, 3 short skip, 4 cached colour.
  bool seen[5] = {};
  for (const Case& c : roundTripCases()) {
    Bytes s = ilib::encodeRunLength(c.image);
    for (size_t i = 0; i < s.size(); ++i) {
      int code = s[i];
      int kind = code <= 127 ? 0 : code <= 133 ? 1 : code == 134 ? 2 : code <= 149 ? 3 : 4;
      seen[kind] = true;
      if (kind == 0 || kind == 2) ++i;  // the second byte of a two-byte code
    }
  }
  for (int kind = 0; kind < 5; ++kind) EXPECT_TRUE(seen[kind]) << "code kind " << kind << " never written";

  // The cache wraps: more literal colours than it holds, and cache hits
  // after the wrap that must find the entries overwritten since.
  for (const Case& c : roundTripCases()) {
    if (std::string(c.name) != "CacheWraps") continue;
    Bytes s = ilib::encodeRunLength(c.image);
    int literals = 0, hitsAfterWrap = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] <= 127) {
        ++literals;
        ++i;
      } else if (s[i] == 134) {
        ++i;  // a long skip's second byte
      } else if (s[i] >= 150 && literals > ilib::kColourCacheSize) {
        ++hitsAfterWrap;
      }
    }
    EXPECT_GT(literals, ilib::kColourCacheSize);
    EXPECT_GT(hitsAfterWrap, 0);
  }
}

TEST_F(IlibWriterTest, RepeatedColoursAndTransparentRunsCostLittle) {
  struct Cost {
    const char* name;
    RgbaImage image;
    Bytes stream;
  };
  RgbaImage same = blank(50, 2);
  for (uint32_t& p : same.argb) p = opaque(0xF80000);
  RgbaImage farLevel = blank(41, 1);
  farLevel.argb[40] = withLevel(0x0000F8, 3);
  RgbaImage trailing = blank(10, 10);
  trailing.argb[0] = opaque(0x00F800);
  RgbaImage runs = blank(64, 1);
  runs.argb[15] = runs.argb[63] = opaque(0x0000F8);
  Bytes hundred = {0x7C, 0x00};
  hundred.insert(hundred.end(), 99, 0x96);
  const Cost costs[] = {
      {"one literal, then one cache byte a pixel", same, hundred},
      {"a 40-pixel skip carries the level of the pixel after it", farLevel, {0x86, (24 << 3) | 3, 0x00, 0x1F}},
      {"transparency at the end is not written", trailing, {0x03, 0xE0}},
      {"15 is a short skip, 47 a full long one", runs, {0x95, 0x00, 0x1F, 0x86, 0xFF, 0x96}},
  };
  for (const Cost& c : costs) {
    Bytes s = ilib::encodeRunLength(c.image);
    EXPECT_EQ(s, c.stream) << c.name;
  }
}

TEST_F(IlibWriterTest, ASkipRunningOffTheEndIsIgnored) {
  // Our writer never emits one; a stream that has one still decodes to the
  // image, and the direct draw leaves the framebuffer past the image alone.
  RgbaImage im = blank(5, 3);
  im.argb[0] = opaque(0x808080);
  im.argb[7] = withLevel(0x408040, 4);
  Bytes stream = ilib::encodeRunLength(im);
  stream.push_back(0x86);
  stream.push_back(0xFF);  // 47 pixels where 7 are left
  stream.push_back(0x7C);
  stream.push_back(0x00);  // a colour past the end
  Bytes file = {1, 0, 0x72, 5, 3, 0, 0, static_cast<uint8_t>(stream.size())};
  file.insert(file.end(), stream.begin(), stream.end());
  Ref<Vilib> lib = loadBytes(file);
  expectRoundTrip(*lib, 0, im);
}

TEST_F(IlibWriterTest, AnchorsAndOrderAreKept) {
  RgbaImage dot = blank(1, 1);
  dot.argb[0] = opaque(0xFFFFFF);
  Ref<Vilib> lib = write({runLength(dot, 0, 0), runLength(dot, -1, 300), runLength(blank(3, 2), 32767, -32768),
                          runLength(dot, 65535, 128)});
  ASSERT_EQ(lib->count, 4);
  const int expected[4][2] = {{0, 0}, {-1, 300}, {32767, -32768}, {-1, 128}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lib->getImage(i)->anchorX, expected[i][0]) << "image " << i;
    EXPECT_EQ(lib->getImage(i)->anchorY, expected[i][1]) << "image " << i;
  }
  EXPECT_EQ(lib->getImage(2)->width, 3);
  EXPECT_TRUE(lib->getImage(2)->encoded.empty()) << "a transparent image needs no data";
}

TEST_F(IlibWriterTest, PicturesTheFileCannotHoldAreRefused) {
  ilib::Picture anchor = runLength(blank(1, 1), 65536, 0);
  ilib::Picture empty = runLength(blank(0, 4));
  ilib::Picture wrongSize = runLength(blank(2, 2));
  wrongSize.image.argb.pop_back();
  for (const ilib::Picture& p : {anchor, empty, wrongSize}) {
    Bytes out = {9};
    std::string error;
    EXPECT_FALSE(ilib::writeImageLibrary({runLength(blank(1, 1)), p}, out, error));
    EXPECT_NE(error.find("image 1"), std::string::npos) << error;
    EXPECT_EQ(out, Bytes{9}) << "output untouched";
  }
}

RgbaImage gradient(int w, int h) {
  RgbaImage im = blank(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t r = static_cast<uint32_t>(40 + 180 * x / w), g = static_cast<uint32_t>(200 - 150 * y / h);
      // A rounded notch of transparency and a soft edge at the right.
      int level = (x + y < 4) ? 0 : (x >= w - 3 ? w - x + 3 : 7);
      im.argb[static_cast<size_t>(y) * w + x] = withLevel((r << 16) | (g << 8) | 0x60, level);
    }
  }
  return im;
}

TEST_F(IlibWriterTest, JpegHeadersAreTheStandardOneButForTheFrameSize) {
  Bytes small = encodeJpeg(gradient(8, 8));
  Bytes large = encodeJpeg(gradient(300, 257));
  ASSERT_GT(small.size(), ilib::kJpegHeaderSize);
  ASSERT_GT(large.size(), ilib::kJpegHeaderSize);
  for (size_t i = 0; i < ilib::kJpegHeaderSize; ++i) {
    if (i >= 163 && i < 167) continue;
    ASSERT_EQ(small[i], large[i]) << "header byte " << i;
  }
  EXPECT_EQ((Bytes{small.begin() + 163, small.begin() + 167}), (Bytes{0, 8, 0, 8}));
  EXPECT_EQ((Bytes{large.begin() + 163, large.begin() + 167}), (Bytes{0x01, 0x01, 0x01, 0x2C}));
  std::string error;
  EXPECT_TRUE(ilib::checkJpegHeader(large, 300, 257, error)) << error;
  EXPECT_FALSE(ilib::checkJpegHeader(large, 257, 300, error));
}

TEST_F(IlibWriterTest, JpegImagesDecodeThroughTheSharedHeaderUnderTheirMasks) {
  RgbaImage a = gradient(24, 16), b = gradient(9, 13), dot = blank(2, 1);
  dot.argb[1] = opaque(0xFF00FF);
  Bytes jpegB = encodeJpeg(b);
  Ref<Vilib> lib = write({runLength(dot), jpegPicture(a), jpegPicture(b, jpegB)});
  ASSERT_EQ(lib->count, 3);
  // The JPEG buffer holds the header and the longest body.
  Bytes jpegA = encodeJpeg(ilib::withHiddenColoursFilled(a));  // as the writer encodes it
  size_t longest = std::max(jpegA.size(), jpegB.size());
  EXPECT_EQ(static_cast<size_t>(lib->jpegBuffer.length), longest);

  const std::pair<const RgbaImage*, const Bytes*> images[] = {{&a, &jpegA}, {&b, &jpegB}};
  for (int k = 0; k < 2; ++k) {
    const RgbaImage& source = *images[k].first;
    int32_t count = source.width * source.height;
    std::vector<int32_t> colours = decodeWithLibjpeg(*images[k].second, count);
    Ref<Vpicture> p = lib->getDecodedImage(k + 1);
    ASSERT_EQ(p->kind, Vpicture::kJpeg);
    ASSERT_EQ(p->pixels.length, count);
    long error = 0;
    for (int32_t i = 0; i < count; ++i) {
      uint32_t src = source.argb[static_cast<size_t>(i)];
      int level = ilib::coverageLevel(src);
      int32_t expected = level == 0 ? 0 : static_cast<int32_t>((static_cast<uint32_t>(level) << 29) |
                                                               static_cast<uint32_t>(colours[static_cast<size_t>(i)]));
      ASSERT_EQ(hex(p->pixels[i]), hex(expected)) << "JPEG image " << k << " pixel " << i;
      if (level != 0) {
        for (int shift = 0; shift <= 16; shift += 8) {
          error += std::abs(static_cast<int>((src >> shift) & 0xFF) - ((p->pixels[i] >> shift) & 0xFF));
        }
      }
    }
    // The decoded colours are the picture's (channels in their places).
    EXPECT_LT(error / (count * 3), 4) << "mean channel error of JPEG image " << k;
  }
  EXPECT_EQ(jpegDevice.decodes, 2);
  expectRoundTrip(*lib, 0, dot);
}

TEST_F(IlibWriterTest, HiddenColoursDoNotBleedIntoAJpegImagesVisibleEdge) {
  // Transparent pixels are black in the art; left so, the JPEG blocks they
  // share with the visible ones would darken the visible edge.
  RgbaImage im = blank(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 5 + y % 3; x < 16; ++x) im.argb[static_cast<size_t>(y) * 16 + x] = opaque(0xE03020);
  }
  Ref<Vilib> lib = write({jpegPicture(im)});
  Ref<Vpicture> p = lib->getDecodedImage(0);
  ASSERT_EQ(p->pixels.length, 256);
  int worst = 0;
  for (int i = 0; i < 256; ++i) {
    if (ilib::coverageLevel(im.argb[static_cast<size_t>(i)]) == 0) continue;
    for (int shift = 0; shift <= 16; shift += 8) {
      worst = std::max(worst, std::abs(static_cast<int>((im.argb[static_cast<size_t>(i)] >> shift) & 0xFF) -
                                       ((p->pixels[i] >> shift) & 0xFF)));
    }
  }
  EXPECT_LT(worst, 16) << "largest channel error of a visible pixel";
}

TEST_F(IlibWriterTest, JpegImagesWithAnotherHeaderAreRefused) {
  RgbaImage a = gradient(10, 10);
  struct Refusal {
    const char* name;
    Bytes jpeg;
    const char* says;
  };
  Bytes progressive;
  {
    // A progressive JPEG has other markers where the standard header has its frame.
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 64;
    info.image_height = 64;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(64 * 3);
    std::mt19937 random(3);
    while (info.next_scanline < 64) {
      for (uint8_t& v : row) v = static_cast<uint8_t>(random());
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    progressive.assign(out, out + size);
    std::free(out);
  }
  const Refusal refusals[] = {
      {"another quality", encodeJpeg(a, 50), "differs from the first"},
      {"another size", encodeJpeg(gradient(10, 11)), "frame size"},
      {"progressive", progressive, "baseline"},
      {"too short", Bytes(600, 0xFF), "too short"},
  };
  for (const Refusal& r : refusals) {
    Bytes out;
    std::string error;
    EXPECT_FALSE(ilib::writeImageLibrary({jpegPicture(a), jpegPicture(a, r.jpeg)}, out, error)) << r.name;
    EXPECT_NE(error.find(r.says), std::string::npos) << r.name << ": " << error;
  }
}

// The library the build makes from the drawn sample art, drawn over the
// title gradient: unscaled, doubled and half translucent.
TEST_F(IlibWriterTest, TheBuiltSampleLibraryDrawsOverTheTitleGradient) {
  jpegDevice.setProgramFolder(TOLVANE_DATA_DIR);
  Ref<Vilib> lib = make<Vilib>(make<Vdisplay>(), String::literal("sample"), 0);
  ASSERT_EQ(lib->count, 3);
  const int kinds[] = {Vpicture::kRunLength, Vpicture::kRunLength, Vpicture::kJpeg};
  const int anchors[3][2] = {{2, 27}, {8, 8}, {20, 12}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lib->getImage(i)->kind, kinds[i]) << "image " << i;
    EXPECT_EQ(lib->getImage(i)->anchorX, anchors[i][0]) << "image " << i;
    EXPECT_EQ(lib->getImage(i)->anchorY, anchors[i][1]) << "image " << i;
  }

  constexpr int32_t kSeenWidth = 176, kSeenHeight = 160;
  constexpr int32_t kTop = static_cast<int32_t>(0xFF005995u), kBottom = static_cast<int32_t>(0xFF3399FFu);
  Ref<Viewport> root = make<Viewport>();
  root->setSize(kSeenWidth, kSeenHeight);
  root->setColour(kTop);
  root->setGradientColour(kBottom);
  std::vector<Ref<Vsprite>> sprites;
  // Flag, ball and badge in rows; in columns unscaled, doubled, half translucent.
  const int32_t columns[] = {26, 88, 150};
  const int32_t rows[] = {64, 84, 130};  // where each image's anchor goes
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      Ref<Vsprite> s = make<Vsprite>();
      s->setImage(lib, row);
      s->setPosition(columns[column], rows[row]);
      if (column == 1) s->setScale(0x10000);
      if (column == 2) s->setOpacity(0x4000);
      root->appendChild(s);
      sprites.push_back(s);
    }
  }
  root->render();

  // The background is the gradient, top colour on the first row.
  EXPECT_EQ(hex(root->frameBuffer[0] & 0xFFFFFF), hex(kTop & 0xFFFFFF));
  // The pole's foot sits on the flag sprite's position; its lit half is opaque white.
  Ref<Vpicture> flag = lib->getDecodedImage(0);
  const Vsprite& plain = *sprites[0];
  const Vsprite& doubled = *sprites[1];
  const Vsprite& faded = *sprites[2];
  int32_t pole = flag->pixels[20 * flag->width + 1];
  ASSERT_EQ(static_cast<uint32_t>(pole) >> 29, 7u);
  EXPECT_EQ(hex(root->frameBuffer[(plain.top + 20) * kSeenWidth + plain.left + 1] & 0xFFFFFF), hex(pole & 0xFFFFFF));
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      EXPECT_EQ(hex(root->frameBuffer[(doubled.top + 40 + dy) * kSeenWidth + doubled.left + 2 + dx] & 0xFFFFFF),
                hex(pole & 0xFFFFFF));
    }
  }
  // Half translucent: level 7 becomes 3, the half blend over the gradient.
  int32_t at = (faded.top + 20) * kSeenWidth + faded.left + 1;
  int32_t under = root->frameBuffer[at - 1];  // the gradient beside it, left of the pole
  EXPECT_EQ(hex(root->frameBuffer[at] & 0xFFFFFF), hex(blendHalf(under, pole)));

  if (const char* seen = std::getenv("TOLVANE_SEEN_PNG")) {
    RgbaImage shot = blank(kSeenWidth, kSeenHeight);
    for (size_t i = 0; i < shot.argb.size(); ++i) shot.argb[i] = opaque(root->frameBuffer[static_cast<int32_t>(i)] & 0xFFFFFF);
    std::string error;
    EXPECT_TRUE(writePng(seen, shot, error)) << error;
  }
  root->removeAllChildren();
}

}  // namespace
