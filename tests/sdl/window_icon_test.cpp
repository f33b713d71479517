// window_icon_test.cpp -- the window icon is read from the built data folder, and a missing one is refused quietly.
#include "sdl/window_icon.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/scratch_folder.h"

TEST(WindowIcon, TheBuiltIconLoadsAsSquareOpaquePixels) {
  IconPixels icon;
  ASSERT_TRUE(loadIconPixels(std::string(TOLVANE_DATA_DIR) + "/tolvane.png", &icon));
  EXPECT_EQ(icon.width, icon.height);
  EXPECT_GE(icon.width, 32);
  ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(icon.width) * icon.height * 4);
  // The middle of the icon is drawn, not transparent.
  size_t middle = (static_cast<size_t>(icon.height / 2) * icon.width + icon.width / 2) * 4;
  EXPECT_GT(icon.rgba[middle + 3], 0);
}

TEST(WindowIcon, MissingOrBrokenFilesAreRefused) {
  IconPixels icon;
  EXPECT_FALSE(loadIconPixels("/nonexistent/tolvane.png", &icon));
  std::string broken = scratchPath("broken-icon.png");
  std::FILE* f = std::fopen(broken.c_str(), "wb");
  std::fputs("\x89PNG not really", f);
  std::fclose(f);
  EXPECT_FALSE(loadIconPixels(broken, &icon));
  EXPECT_EQ(icon.width, 0);
  std::remove(broken.c_str());
  setWindowIcon(nullptr, broken);  // no window: nothing happens
}
