// help_text_test.cpp -- the built help text reads well in the help viewer: plain ASCII, wrapped within 232 pixels in every font, a sensible number of pages, the clubs' measured distances.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/vfont.h"
#include "game/measured_clubs.h"
#include "engine/vtext.h"
#include "runtime/device.h"

namespace {

constexpr int kViewerWidth = 232;   // the help viewer's widest text
constexpr int kScreenHeight = 320;  // the tallest handheld screen it pages on
// Paging through more than this many screens to reach the end of the help
// is more than a player will do.
constexpr int kMostPages = 16;

std::string builtHelp() {
  std::ifstream in(std::string(TOLVANE_DATA_DIR) + "/help.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(HelpText, IsPlainPrintableAscii) {
  std::string help = builtHelp();
  ASSERT_FALSE(help.empty()) << "help.txt was not built into " << TOLVANE_DATA_DIR;
  for (size_t i = 0; i < help.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(help[i]);
    EXPECT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << "byte " << int(c) << " at offset " << i;
  }
  EXPECT_EQ(help.back(), '\n') << "the last paragraph ends like the others";
}

// The club table the build writes into the help: a line for each club,
// its carry the one the aim line shows, and nothing of the placeholder left.
TEST(HelpText, ListsWhatEveryClubReallyCarries) {
  std::string help = builtHelp();
  EXPECT_EQ(help.find('@'), std::string::npos) << "the table's placeholder is still there";
  EXPECT_EQ(help.find("how far it hits at full power"), std::string::npos);
  const char* const clubs[] = {"1W", "3W", "3i", "4i", "5i", "6i", "7i", "8i", "9i", "PW", "PT"};
  for (int club = 0; club < 11; ++club) {
    int yards = (kMeasuredCarry[club] + (1 << 14)) >> 15;
    std::string line = std::string("\n") + clubs[club] + (club == 10 ? ": rolls " : ": ") + std::to_string(yards);
    EXPECT_NE(help.find(line), std::string::npos) << "no line starting \"" << line.substr(1) << "\"";
  }
}

class HelpTextInFont : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    saved_ = device().programFolder();
    device().setProgramFolder(TOLVANE_DATA_DIR);
  }
  void TearDown() override { device().setProgramFolder(saved_); }

 private:
  std::string saved_;
};

TEST_P(HelpTextInFont, WrapsWithinTheViewerAndPagesOnASmallScreen) {
  const char* fontName = GetParam();
  Ref<Vfont> font = make<Vfont>();
  ASSERT_TRUE(font->load(String::literal(fontName))) << fontName;
  Ref<Vtext> viewer = make<Vtext>(String::literal(""));
  viewer->setFontAndText(font, String::literal(""));
  viewer->setSize(kViewerWidth, 0);
  viewer->loadText(String::literal("help.txt"));

  std::string help = builtHelp();
  Ref<String> shown = viewer->getText();
  ASSERT_EQ(shown->length(), static_cast<int32_t>(help.size())) << "the viewer did not load help.txt";

  int width = 0, lineStart = 0;
  for (int32_t i = 0; i <= shown->length(); ++i) {
    int c = i < shown->length() ? static_cast<unsigned char>(shown->text[i]) : '\n';
    if (c == '\n') {
      EXPECT_LE(width, kViewerWidth) << fontName << ": line too wide: \""
                                      << help.substr(lineStart, i - lineStart) << "\"";
      width = 0;
      lineStart = i + 1;
    } else {
      width += font->charWidth(c);
    }
  }

  // As the viewer pages: a screenful less one line at a time.
  const int lineHeight = font->getLineHeight();
  const int page = (kScreenHeight / lineHeight - 1) * lineHeight;
  const int pages = (viewer->height + page - 1) / page;
  EXPECT_LE(pages, kMostPages) << fontName << ": " << viewer->height / lineHeight << " lines make " << pages
                               << " pages of " << page << " pixels";
}

INSTANTIATE_TEST_SUITE_P(BuiltFonts, HelpTextInFont, ::testing::Values("f10.bin", "f13.bin", "f16.bin"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param, 3);
                         });

}  // namespace
