// vfont_test.cpp -- the bitmap font: file reading, run-length glyphs, blends, shadow and clip.
#include "engine/vfont.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/device.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWhite = static_cast<int32_t>(0xFFFFFFFF);
constexpr int32_t kGrey = 0x00808080;

// Writes font files into a private program folder for the length of a test.
class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tolvane-vfont-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    savedFolder_ = device().programFolder();
    device().setProgramFolder(folder_.string());
  }
  void TearDown() override {
    device().setProgramFolder(savedFolder_);
    fs::remove_all(folder_);
  }

  Ref<Vfont> loadBytes(const std::vector<uint8_t>& bytes, bool expectLoaded = true) {
    FILE* f = std::fopen((folder_ / "font.bin").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    Ref<Vfont> font = make<Vfont>();
    EXPECT_EQ(font->load(String::literal("font.bin")), expectLoaded);
    return font;
  }

  // A font with the single character 'A' whose glyph is the given runs.
  Ref<Vfont> singleGlyph(int advance, const std::vector<uint8_t>& runs) {
    std::vector<uint8_t> bytes = {3, 10, 0, 'A', 'A', static_cast<uint8_t>(runs.size()),
                                  static_cast<uint8_t>(advance), static_cast<uint8_t>(runs.size())};
    bytes.insert(bytes.end(), runs.begin(), runs.end());
    return loadBytes(bytes);
  }

  fs::path folder_;
  std::string savedFolder_;
};

struct Frame {
  static constexpr int kSize = 20;
  IntArray pixels{kSize * kSize};
  explicit Frame(int32_t fill = kGrey) {
    for (int i = 0; i < pixels.length; ++i) pixels[i] = fill;
  }
  int32_t at(int x, int y) const { return pixels[y * kSize + x]; }
  void draw(Vfont& font, int32_t posX, int32_t posY, int32_t opacity = 0x8000,
            int right = kSize, int bottom = kSize) {
    font.drawChar('A', pixels, kSize, kSize, 0, 0, right, bottom, posX, posY, kWhite, opacity);
  }
  int countNot(int32_t value) const {
    int n = 0;
    for (int i = 0; i < pixels.length; ++i) n += pixels[i] != value;
    return n;
  }
};

TEST_F(FontFiles, ExampleFileLoadsAndDrawsWithShadow) {
  Ref<Vfont> font = loadBytes({0x03, 0x0A, 0x00, 0x41, 0x42, 0x02, 0x04, 0x00, 0x02, 0x4F, 0x40});
  EXPECT_EQ(font->charWidth(65), 4);
  EXPECT_EQ(font->charWidth(66), 0);
  EXPECT_EQ(font->charWidth(' '), 3);
  EXPECT_EQ(font->getLineHeight(), 10);

  Frame frame;
  frame.draw(*font, 0, 0);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(frame.at(x, 0), kWhite) << "row 0, x " << x;
  // The glyph's second row is transparent; the shadow halves the row below, one to the right.
  EXPECT_EQ(frame.at(0, 1), kGrey);
  for (int x = 1; x < 5; ++x) EXPECT_EQ(frame.at(x, 1), 0x404040) << "shadow, x " << x;
  EXPECT_EQ(frame.countNot(kGrey), 8);
}

TEST_F(FontFiles, CharacterWidthsOutsideTheFont) {
  std::vector<uint8_t> bytes = {4, 12, 0, 33, 126};
  for (int c = 33; c <= 126; ++c) {
    bytes.push_back(1);
    bytes.push_back(static_cast<uint8_t>(c == '~' ? 9 : 5));
  }
  bytes.push_back(94);
  bytes.insert(bytes.end(), 94, 0x1F);
  Ref<Vfont> font = loadBytes(bytes);
  EXPECT_EQ(font->charWidth(' '), 4);
  EXPECT_EQ(font->charWidth('~'), 9);
  EXPECT_EQ(font->charWidth(static_cast<int8_t>(0xC8)), 0);  // arrives as -56
  EXPECT_EQ(font->charWidth('\n'), 0);
  EXPECT_EQ(font->stringWidth(String::literal("A ~\n")), 5 + 4 + 9 + 0);
}

TEST_F(FontFiles, EmptyRecordHasNoAdvance) {
  // 'A' has no glyph and no advance varint; 'B' follows at once.
  Ref<Vfont> font = loadBytes({3, 10, 0, 'A', 'B', 0x00, 0x01, 0x06, 0x01, 0x1F});
  EXPECT_EQ(font->charWidth('A'), 0);
  EXPECT_EQ(font->charWidth('B'), 6);
}

struct RunCase {
  uint8_t run;
  int painted;     // pixels changed
  int32_t colour;  // what they become
};

TEST_F(FontFiles, RunBytes) {
  const RunCase cases[] = {
      {0x0F, 16, kWhite},     // a count of 0 means 16, full colour
      {0x37, 3, 0x00BFBFBF},  // three pixels at the half blend
      {0x10, 0, 0},           // skips one
      {0x00, 0, 0},           // skips sixteen
  };
  for (const RunCase& c : cases) {
    // The run after the case paints one marker pixel, showing how far the case moved the pen.
    Ref<Vfont> font = singleGlyph(20, {c.run, 0x1F});
    Frame frame;
    frame.draw(*font, 0, 0, 0x4000);  // translucent: no shadow, so only the glyph changes pixels
    int skipped = c.painted == 0 ? (c.run == 0x10 ? 1 : 16) : c.painted;
    EXPECT_EQ(frame.countNot(kGrey), c.painted + 1) << "run 0x" << std::hex << int(c.run);
    EXPECT_NE(frame.at(skipped, 0), kGrey) << "marker after run 0x" << std::hex << int(c.run);
    if (c.painted) {
      Ref<Vfont> opaque = singleGlyph(20, {c.run});
      Frame full;
      full.draw(*opaque, 0, 0, 0x8000, 20, 1);  // one row of clip: no shadow
      EXPECT_EQ(full.at(0, 0), c.colour) << "run 0x" << std::hex << int(c.run);
    }
  }
}

TEST_F(FontFiles, RunsWrapAtTheAdvance) {
  Ref<Vfont> font = singleGlyph(5, {0x7F});
  Frame frame;
  frame.draw(*font, 0, 0, 0x8000, 20, 2);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(frame.at(x, 0), kWhite) << x;
  EXPECT_EQ(frame.at(0, 1), kWhite);
  EXPECT_EQ(frame.at(1, 1), kWhite);
  EXPECT_NE(frame.at(2, 1), kWhite);
}

TEST_F(FontFiles, FractionalPositionFloors) {
  Ref<Vfont> font = singleGlyph(2, {0x2F});
  Frame frame;
  frame.draw(*font, 0xC000, 0x14000);  // (1.5, 2.5)
  EXPECT_EQ(frame.at(1, 2), kWhite);
  EXPECT_EQ(frame.at(2, 2), kWhite);
  EXPECT_EQ(frame.at(0, 2), kGrey);
  EXPECT_EQ(frame.at(3, 2), kGrey);
}

TEST_F(FontFiles, OpacityAndShadowRules) {
  Ref<Vfont> font = singleGlyph(1, {0x1F});
  Frame translucent;
  translucent.draw(*font, 0, 0, 0x4000);
  EXPECT_EQ(translucent.at(0, 0), half(kGrey) + half(kWhite));  // 15 becomes 7: half blend
  EXPECT_EQ(translucent.at(1, 1), kGrey) << "no shadow below full opacity";

  Frame lastColumn;
  lastColumn.draw(*font, 19 << 15, 0);
  EXPECT_EQ(lastColumn.at(19, 0), kWhite);
  EXPECT_EQ(lastColumn.countNot(kGrey), 1) << "no shadow past the clip's last column";

  Ref<Vfont> faint = singleGlyph(1, {0x14});  // intensity 4: a sixteenth-step blend, light shadow
  Frame light;
  light.draw(*faint, 0, 0);
  EXPECT_EQ(light.at(0, 0), 0x9F9F9F);  // 0x80 + ((0xFF - 0x80) * 4 >> 4)
  EXPECT_EQ(light.at(1, 1), 0x606060);  // three quarters of 0x80
}

TEST_F(FontFiles, ClipIsNeverCrossed) {
  Ref<Vfont> font = singleGlyph(8, {0x0F, 0x0F, 0x0F, 0x0F});
  Frame frame;
  font->drawChar('A', frame.pixels, Frame::kSize, Frame::kSize, 3, 1, 6, 3, -2 << 15, 0, kWhite,
                 0x8000);
  for (int y = 0; y < Frame::kSize; ++y)
    for (int x = 0; x < Frame::kSize; ++x)
      if (x < 3 || x >= 6 || y < 1 || y >= 3) {
        EXPECT_EQ(frame.at(x, y), kGrey) << x << "," << y;
      }
}

TEST_F(FontFiles, MissingAndDamagedFiles) {
  Ref<Vfont> missing = make<Vfont>();
  EXPECT_FALSE(missing->load(String::literal("no-such-font.bin")));
  EXPECT_EQ(missing->charWidth('A'), 0);
  Frame frame;
  frame.draw(*missing, 0, 0);
  EXPECT_EQ(frame.countNot(kGrey), 0);

  // Last character below the first, and a range beyond any character a text can hold.
  loadBytes({3, 10, 0, 'B', 'A'}, false);
  loadBytes({3, 10, 0, 0, 0x84, 0x00}, false);

  // Glyph lengths that promise more bytes than the file has: drawing stops at the data's end.
  Ref<Vfont> shortData = loadBytes({3, 10, 0, 'A', 'A', 0x40, 0x04, 0x90, 0x00, 0x0F});
  Frame painted;
  painted.draw(*shortData, 0, 0);
  EXPECT_EQ(painted.at(0, 0), kWhite);

  // Every truncation of a valid file loads or fails without reading outside what it holds.
  std::vector<uint8_t> valid = {0x03, 0x0A, 0x00, 0x41, 0x42, 0x02, 0x04, 0x00, 0x02, 0x4F, 0x40};
  for (size_t n = 0; n <= valid.size(); ++n) {
    FILE* f = std::fopen((folder_ / "cut.bin").c_str(), "wb");
    std::fwrite(valid.data(), 1, n, f);
    std::fclose(f);
    Ref<Vfont> cut = make<Vfont>();
    cut->load(String::literal("cut.bin"));
    Frame any;
    any.draw(*cut, 0, 0);
    cut->stringWidth(String::literal("AB A"));
  }
}

// Metrics no font can mean (they made the text layout overflow) refuse the
// whole file; the largest a font may have loads.
TEST_F(FontFiles, MetricsOutsideWhatAFontCanMeanAreRefused) {
  // The varints of 2^31 - 1, of -2^31 (its 32 bits) and of 32767.
  const std::vector<uint8_t> kHuge = {0x87, 0xFF, 0xFF, 0xFF, 0x7F};
  const std::vector<uint8_t> kMost = {0x88, 0x80, 0x80, 0x80, 0x00};
  const std::vector<uint8_t> kShortMax = {0x81, 0xFF, 0x7F};
  const std::vector<uint8_t> kJustTooWide = {0x82, 0x00};  // 256
  const std::vector<uint8_t> kWidest = {0x81, 0x7F};       // 255
  struct Case {
    const char* what;
    std::vector<uint8_t> space, line, advance;
    bool loads;
  };
  const Case cases[] = {
      {"space 2^31 - 1", kHuge, {10}, {4}, false},
      {"space -2^31", kMost, {10}, {4}, false},
      {"line height 2^31 - 1", {3}, kHuge, {4}, false},
      {"line height -2^31", {3}, kMost, {4}, false},
      {"advance 32767", {3}, {10}, kShortMax, false},
      {"advance -2^31", {3}, {10}, kMost, false},
      {"advance 256", {3}, {10}, kJustTooWide, false},
      {"all 255", kWidest, kWidest, kWidest, true},
      {"all 0", {0}, {0}, {0}, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.space;
    bytes.insert(bytes.end(), c.line.begin(), c.line.end());
    bytes.insert(bytes.end(), {0, 'A', 'A', 1});
    bytes.insert(bytes.end(), c.advance.begin(), c.advance.end());
    bytes.insert(bytes.end(), {1, 0x4F});
    Ref<Vfont> font = loadBytes(bytes, c.loads);
    SCOPED_TRACE(c.what);
    if (c.loads) {
      EXPECT_EQ(font->charWidth('A'), font->charWidth(' '));
      EXPECT_EQ(font->getLineHeight(), font->charWidth('A'));
    } else {
      EXPECT_EQ(font->charWidth('A'), 0) << "a refused font has no characters";
      EXPECT_EQ(font->charWidth(' '), 0);
      EXPECT_EQ(font->getLineHeight(), 0);
    }
  }
}

// The three fonts the build makes, as a player would judge them.
TEST(BuiltFonts, AreCompleteAndSteady) {
  std::string saved = device().programFolder();
  device().setProgramFolder(TOLVANE_DATA_DIR);
  int previousLine = 0;
  for (const char* name : {"f10.bin", "f13.bin", "f16.bin"}) {
    Ref<Vfont> font = make<Vfont>();
    ASSERT_TRUE(font->load(String::literal(name))) << name;
    for (int c = 33; c <= 126; ++c) {
      EXPECT_GT(font->charWidth(c), 0) << name << " char " << c;
      EXPECT_LT(font->glyphOffsets[c - 33], font->glyphOffsets[c - 32]) << name << " char " << c;
    }
    EXPECT_GT(font->charWidth(' '), 0) << name;
    for (int d = '1'; d <= '9'; ++d)
      EXPECT_EQ(font->charWidth(d), font->charWidth('0')) << name << ": digits must share an advance";
    EXPECT_GT(font->getLineHeight(), previousLine) << name;
    previousLine = font->getLineHeight();
    int sum = 0;
    for (const char* c = "Hole 1: +000"; *c; ++c) sum += font->charWidth(*c);
    EXPECT_EQ(font->stringWidth(String::literal("Hole 1: +000")), sum) << name;
  }
  device().setProgramFolder(saved);
}

}  // namespace
