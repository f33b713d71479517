// vtext_test.cpp -- text sprites: measuring, the number field, word wrap and drawing against the clip.
#include "engine/vtext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "runtime/device.h"
#include "test_font.h"

namespace {

std::string digitsOf(const Vtext& t) {
  std::string s;
  for (int i = 0; i < t.digitCount; ++i) s += static_cast<char>(t.digits[i]);
  return s;
}

TEST(VtextMeasure, LinesGiveHeightAndTheWiderLineGivesWidth) {
  Ref<Vtext> text = make<Vtext>(nullptr);
  text->setFontAndText(makeFixedFont(5, 13), String::literal("Par 4\nHole"));
  EXPECT_EQ(text->getHeight(), 26);
  EXPECT_EQ(text->getWidth(), 25);
  text->setText(String::literal("Hole\n"));
  EXPECT_EQ(text->getHeight(), 26) << "a closing line break adds an empty line";
}

TEST(VtextMeasure, HashFollowsTextNotColour) {
  Ref<Vtext> text = make<Vtext>(nullptr);
  text->setFontAndText(makeFixedFont(5, 13), String::literal("Hole"));
  int32_t before = text->stateHash(0, 0, 0x8000);
  text->setTextColour(0xFFFF0000);
  EXPECT_EQ(text->stateHash(0, 0, 0x8000), before) << "a colour alone does not redraw";
  text->setText(String::literal("Hold"));  // same size, different text
  EXPECT_NE(text->stateHash(0, 0, 0x8000), before);
}

struct NumberCase {
  int capacity;
  int value;
  const char* stored;  // index 0 first
};

TEST(VtextNumber, FieldKeepsTheLowestDigits) {
  const NumberCase cases[] = {
      {3, -45, "54-"}, {3, 12345, "543"}, {3, 0, "0"}, {1, -7, "7"}, {0, 99, ""}, {11, INT32_MIN, "8463847412-"},
  };
  for (const NumberCase& c : cases) {
    Ref<Vtext> text = make<Vtext>(nullptr);
    text->setFontAndText(makeFixedFont(4, 10), String::literal("Yds "));
    text->reserveDigits(c.capacity);
    EXPECT_EQ(text->getWidth(), 16 + 4 * c.capacity) << "room reserved for " << c.capacity;
    text->setNumber(c.value);
    EXPECT_EQ(digitsOf(*text), c.stored) << c.value << " in " << c.capacity;
    EXPECT_EQ(text->getWidth(), 16 + 4 * static_cast<int>(std::string(c.stored).size()));
  }
  Ref<Vtext> club = make<Vtext>(nullptr);
  club->setFontAndText(makeFixedFont(4, 10), String::literal(""));
  club->reserveDigits(4);
  club->setNumberText(make<StringBuffer>(*String::literal("1 Club")));
  EXPECT_EQ(digitsOf(*club), "bulC") << "the last four characters remain, shown as Club";
}

struct WrapCase {
  const char* text;
  int widthInChars;
  const char* wrapped;
};

TEST(VtextWrap, BreaksAtTheLastSpaceOnceTheLineIsTooWide) {
  const WrapCase cases[] = {
      {"aaa bbb ccc", 7, "aaa bbb\nccc"},
      {"aaaaaaaaa bb cc", 7, "aaaaaaaaa\nbb cc"},      // a long first word stays whole
      {"aa bb\ncccccccccc dd", 7, "aa bb\ncccccccccc\ndd"},  // a space of an earlier line is never broken
  };
  for (const WrapCase& c : cases) {
    Ref<Vtext> text = make<Vtext>(nullptr);
    text->font = makeFixedFont(3, 10);
    text->setSize(3 * c.widthInChars, 0);
    text->setWrappedText(make<StringBuffer>(*String::literal(c.text)));
    EXPECT_STREQ(text->getText()->text, c.wrapped) << c.text;
  }
}

TEST(VtextLoad, FileIsReadWholeAndWrapped) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("tolvane-vtext-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::string saved = device().programFolder();
  device().setProgramFolder(folder.string());
  FILE* f = std::fopen((folder / "help.txt").c_str(), "wb");
  std::fputs("aaa bbb ccc", f);
  std::fclose(f);

  Ref<Vtext> text = make<Vtext>(String::literal("unchanged"));
  text->font = makeFixedFont(3, 10);
  text->setSize(21, 0);
  text->loadText(String::literal("missing.txt"));
  EXPECT_STREQ(text->getText()->text, "unchanged");
  text->loadText(String::literal("help.txt"));
  EXPECT_STREQ(text->getText()->text, "aaa bbb\nccc");

  // An absurd help file is read only as far as any help text could go.
  f = std::fopen((folder / "help.txt").c_str(), "wb");
  std::string line(99, 'x');
  line += '\n';
  for (int i = 0; i < 1000; ++i) std::fputs(line.c_str(), f);  // 100 000 bytes
  std::fclose(f);
  text->loadText(String::literal("help.txt"));
  EXPECT_EQ(text->getText()->length(), 64 * 1024);
  EXPECT_EQ(text->getHeight(), (64 * 1024 / 100 + 1) * 10) << "its first 64 KiB, wrapped and measured";

  device().setProgramFolder(saved);
  fs::remove_all(folder);
}

// Records where each character is asked to be drawn.
class RecordingFont : public Vfont {
 public:
  void drawChar(int32_t ch, const IntArray&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                int32_t posX, int32_t posY, int32_t, int32_t) override {
    calls += static_cast<char>(ch);
    calls += "@";
    calls += std::to_string(posX >> 15);
    calls += ",";
    calls += std::to_string(posY >> 15);
    calls += " ";
  }
  std::string calls;
};

Ref<RecordingFont> makeRecordingFont() {
  Ref<RecordingFont> font = make<RecordingFont>();
  Ref<Vfont> model = makeFixedFont(4, 10);
  font->firstChar = model->firstChar;
  font->lastChar = model->lastChar;
  font->lineHeight = model->lineHeight;
  font->spaceWidth = model->spaceWidth;
  font->advances = model->advances;
  font->glyphOffsets = model->glyphOffsets;
  font->glyphData = model->glyphData;
  return font;
}

TEST(VtextDraw, TextStopsBelowTheClipButTheNumberIsDrawnAtThePen) {
  IntArray pixels(40 * 40);
  Ref<RecordingFont> font = makeRecordingFont();
  Ref<Vtext> text = make<Vtext>(nullptr);
  text->setFontAndText(font, String::literal("A B\nCD\nEF"));
  text->reserveDigits(2);
  text->setNumber(7);
  text->layout(0, 0, 0x8000);
  text->draw(pixels, 40, 40, 0, 0, 40, 15);
  // The space moves the pen without a draw; the third line starts at y 20,
  // below the clip, so the rest of the text is skipped and the number
  // follows at the pen.
  EXPECT_EQ(font->calls, "A@0,0 B@8,0 C@0,10 D@4,10 7@0,20 ");
}

TEST(VtextDraw, CharactersOutsideTheClipColumnsOrAboveItAreSkipped) {
  IntArray pixels(40 * 40);
  Ref<RecordingFont> font = makeRecordingFont();
  Ref<Vtext> text = make<Vtext>(nullptr);
  text->setFontAndText(font, String::literal("ABCD\nEFGH\nIJKL"));
  text->layout(0, 0, 0x8000);
  // Columns 4-11 meet the second and third character of each line; the
  // first line (y 0) lies wholly above a clip that starts at row 10.
  text->draw(pixels, 40, 40, 4, 10, 12, 40);
  EXPECT_EQ(font->calls, "F@4,10 G@8,10 J@4,20 K@8,20 ");
}

TEST(VtextDraw, GlyphsLandInTheFramebuffer) {
  IntArray pixels(16 * 16);
  Ref<Vtext> text = make<Vtext>(nullptr);
  text->setFontAndText(makeFixedFont(4, 10), String::literal("AB"));
  text->setTextColour(static_cast<int32_t>(0xFFFFFFFF));
  text->setPosition(2, 3);
  text->layout(0, 0, 0x8000);
  text->draw(pixels, 16, 16, 0, 0, 16, 16);
  for (int x = 0; x < 16; ++x) {
    int32_t expected = (x >= 2 && x < 10) ? static_cast<int32_t>(0xFFFFFFFF) : 0;
    EXPECT_EQ(pixels[3 * 16 + x], expected) << "x " << x;
  }
}

// The widest font a file may hold, over texts far longer than a screen:
// sizes are held where Q15 layout can still take them, and a line running
// far past the clip is drawn only where the clip is (the pen would otherwise
// run past what Q15 holds).
TEST(VtextLimits, TheWidestFontOverLongTextsStaysInsideQ15) {
  Ref<Vfont> widest = makeFixedFont(kMaxFontMetric, kMaxFontMetric);
  struct Case {
    const char* what;
    std::string text;
    int32_t width, height;
  };
  const std::string longLine(20000, 'W');  // 5.1 million pixels
  std::string manyLines;
  for (int i = 0; i < 400; ++i) manyLines += "W\n";
  const Case cases[] = {
      // With the three digits on the last line.
      {"three characters", "WWW", 6 * kMaxFontMetric, kMaxFontMetric},
      {"a long line", longLine, 0xFFFF, kMaxFontMetric},
      {"many lines", manyLines, 3 * kMaxFontMetric, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<Vtext> text = make<Vtext>(nullptr);
    text->setFontAndText(widest, make<String>(reinterpret_cast<const uint8_t*>(c.text.data()), 0,
                                               static_cast<int>(c.text.size())));
    text->reserveDigits(3);
    text->setNumber(999);
    EXPECT_EQ(text->getWidth(), c.width);
    EXPECT_EQ(text->getHeight(), c.height);
    // On a panel, as the HUD stacks its readouts.
    Ref<Vsprite> panel = make<Vsprite>();
    panel->addStacked(text);
    EXPECT_EQ(panel->getWidth(), text->getWidth() + 2 * panel->stackMargin);
    panel->layout(0, 0, 0x8000);
    IntArray pixels(16 * 16);
    text->setTextColour(static_cast<int32_t>(0xFFFFFFFF));
    text->draw(pixels, 16, 16, 0, 0, 16, 16);
    int lit = 0;
    for (int i = 0; i < pixels.length; ++i) lit += pixels[i] != 0;
    EXPECT_GT(lit, 0) << "the first glyph is drawn";
    panel->removeAllChildren();  // parent and child hold each other
  }
  // Word wrap over the same long line: one word, nothing to break at.
  Ref<Vtext> wrapped = make<Vtext>(nullptr);
  wrapped->setFontAndText(widest, String::literal(""));
  wrapped->setSize(240, 10);
  wrapped->setWrappedText(make<StringBuffer>(*make<String>(reinterpret_cast<const uint8_t*>(longLine.data()), 0,
                                                             static_cast<int>(longLine.size()))));
  EXPECT_EQ(wrapped->getWidth(), 0xFFFF);
}

}  // namespace
