// golf_test.cpp -- the game object's resize hand-over and the first frames of its loop.
#include "game/golf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "game_fixture.h"
#include "runtime/device.h"
#include "support/disk_device.h"

namespace {

TEST(GolfResize, FirstSizeAtOnceLaterOnesAtTheNextFrame) {
  Ref<Golf> game = make<Golf>();
  game->setSize(240, 320);  // start-up: before the game thread exists
  EXPECT_EQ(game->getWidth(), 240);
  EXPECT_EQ(game->frameBuffer.length, 240 * 320);
  EXPECT_EQ(game->minZoom.load(), 320 * 64);

  game->setSize(320, 240);
  game->setSize(200, 300);  // two size messages before the next frame
  EXPECT_EQ(game->getWidth(), 240) << "the window thread never resizes the scene itself";
  EXPECT_EQ(game->minZoom.load(), 300 * 64);
  EXPECT_TRUE(game->applyPendingSize());
  EXPECT_EQ(game->getWidth(), 200);
  EXPECT_EQ(game->getHeight(), 300);
  EXPECT_EQ(game->frameBuffer.length, 200 * 300);
  EXPECT_FALSE(game->applyPendingSize()) << "nothing pending";
}

TEST(GolfResize, ASizePacksIntoOneValueAndBackWhole) {
  struct Case {
    int32_t w, h;
  };
  for (Case c : {Case{1, 1}, Case{240, 320}, Case{320, 240}, Case{4096, 2160}, Case{0x7FFFFFFF, 0x7FFFFFFF},
                 Case{0, 128}, Case{128, 0}}) {
    uint64_t packed = Golf::packSize(c.w, c.h);
    EXPECT_EQ(Golf::packedWidth(packed), c.w) << c.w << " x " << c.h;
    EXPECT_EQ(Golf::packedHeight(packed), c.h) << c.w << " x " << c.h;
  }
  EXPECT_NE(Golf::packSize(240, 320), Golf::packSize(320, 240));
  EXPECT_EQ(Golf::packedWidth(0), 0) << "nothing asked yet reads as width 0";
}

// The window thread flips the window between portrait and landscape while
// the game thread takes the sizes: it must only ever see one of the two
// sizes asked for, never the width of one with the height of the other.
TEST(GolfResizeThreads, TheGameThreadNeverTakesOneSizesWidthWithAnothersHeight) {
  Ref<Golf> game = make<Golf>();
  game->setSize(200, 300);
  std::atomic<bool> done{false};
  std::thread window([&] {
    for (int i = 0; !done.load(); ++i) game->setSize(i & 1 ? 200 : 300, i & 1 ? 300 : 200);
  });
  int mixed = 0;
  int resizes = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (resizes < 2000 && std::chrono::steady_clock::now() < deadline) {
    if (!game->applyPendingSize()) continue;
    ++resizes;
    int32_t w = game->getWidth();
    int32_t h = game->getHeight();
    if (!((w == 200 && h == 300) || (w == 300 && h == 200))) ++mixed;
  }
  done.store(true);
  window.join();
  EXPECT_EQ(resizes, 2000) << "the window thread's sizes did not arrive";
  EXPECT_EQ(mixed, 0) << "of " << resizes << " sizes taken";
}

// Stops the game after a number of paced frames.
class FrameCounter : public DiskDevice {
 public:
  explicit FrameCounter(Golf* game, int frames) : game_(game), framesLeft_(frames) {}
  int32_t currentTimeMillis() override { return now_; }
  void sleep(int32_t ms) override {
    now_ += ms;
    if (--framesLeft_ == 0) game_->stop();
  }
  void requestRepaint(int32_t l, int32_t t, int32_t r, int32_t b) override {
    repainted_ += (r - l) * (b - t);
  }
  bool playSound(const char*) override { return true; }
  bool decodeJpeg(const uint8_t*, int32_t, int32_t*, int32_t) override { return false; }
  bool isPocketPC() override { return false; }

  int64_t repainted_ = 0;

 private:
  Golf* game_;
  int framesLeft_;
  int32_t now_ = 0;
};

TEST(GolfLoop, TitleGradientThenMenuState) {
  Ref<Golf> game = make<Golf>();
  FrameCounter clock(game.get(), 1);  // the title frame only
  installDevice(&clock);
  game->attachDisplay(make<Vdisplay>());
  EXPECT_EQ(game->state, StateTitle);
  game->setSize(240, 320);
  game->run();
  installDevice(nullptr);

  EXPECT_EQ(game->state, StateMenu) << "the title state passes to the menu in its own frame";
  const IntArray& fb = game->frameBuffer;
  EXPECT_EQ(fb[0] & 0xFFFFFF, 0x005995);
  EXPECT_EQ(fb[239] & 0xFFFFFF, 0x005995);
  int32_t bottom = fb[319 * 240] & 0xFFFFFF;
  EXPECT_GT(bottom & 0xFF, 0xF0) << std::hex << bottom;  // nearly 0x3399FF at the last row
  EXPECT_EQ(game->frameBuffer[160 * 240], game->frameBuffer[160 * 240 + 100]) << "rows are flat";
  EXPECT_EQ(clock.repainted_, 240 * 320) << "the whole screen is handed to the window once";
  game->releaseScene();
}

}  // namespace

namespace {

using game_fixture::GameOnHole;
using game_fixture::shown;

class GolfOnHole : public GameOnHole {};

// The sprites link parent and child both ways, so a tree that is not taken
// apart keeps itself alive. After releaseScene every sprite the game keeps,
// on the screen (the course view, the HUD) or off it (the card, the menus,
// the map, the about panel), is held by nobody but the test, and so is the
// game: nothing would outlive the last handle.
TEST_F(GolfOnHole, ReleasingTheSceneLeavesNoSpriteHeldByAnother) {
  startGame("release");
  Golf& g = *game;
  g.openMap(StateMapView);  // the map on the screen, the course view off it
  struct Kept {
    const char* name;
    Ref<Vsprite> sprite;
  };
  Kept kept[] = {{"course view", g.courseView}, {"HUD", g.hudPanel},         {"scorecard", g.scorecard},
                 {"game menu", g.gameMenu},     {"club list", g.clubList},   {"about panel", g.aboutPanel},
                 {"map", g.mapView},            {"aim help", g.aimHelp},     {"power meter", g.powerMeter},
                 {"ball", g.ballSprite},        {"map help", g.mapHelp},     {"wind arrow", g.windArrow}};
  for (const Kept& k : kept) ASSERT_TRUE(k.sprite) << k.name;
  ASSERT_TRUE(g.scorecard->getFirstChild()) << "the card has its lines while off the screen";
  Ref<Golf> held = game;
  g.releaseScene();
  game = nullptr;
  EXPECT_EQ(held->refCount, 1) << "a child still holds the game";
  held = nullptr;  // the game goes, and its handles with it
  for (const Kept& k : kept) {
    EXPECT_EQ(k.sprite->refCount, 1) << k.name << " is still held by another sprite";
    EXPECT_FALSE(k.sprite->getFirstChild()) << k.name << " still has children";
  }
}

TEST_F(GolfOnHole, ResizingWhileAimingHidesThePanelsAndResizesTheViews) {
  startGame("resize");
  Golf& g = *game;
  ASSERT_TRUE(g.aimHelp->hasParent());
  g.setSize(320, 240);
  EXPECT_TRUE(g.aimHelp->hasParent()) << "nothing changes before the next frame";
  EXPECT_TRUE(g.applyPendingSize());
  EXPECT_FALSE(g.aimHelp->hasParent());
  EXPECT_FALSE(g.hudPanel->hasParent());
  EXPECT_EQ(g.frameBuffer.length, 320 * 240);
  EXPECT_EQ(g.courseView->getWidth(), 320);
  EXPECT_EQ(g.courseView->getHeight(), 240);
  EXPECT_EQ(g.courseView->frameBuffer.length, 320 * 240);
  EXPECT_EQ(g.courseView->horizon, 240 - 160) << "the camera constants of the new height";
  EXPECT_EQ(g.eyeHeight, 101028);
  EXPECT_EQ(g.mapView->getScale(), 320 * 64);
  // The next aiming frame puts the help back, at the new right edge.
  g.aimingStep();
  EXPECT_TRUE(g.aimHelp->hasParent());
  EXPECT_EQ(g.aimHelp->getX() >> 15, 320 - g.aimHelp->getWidth() - 2);
}

TEST_F(GolfOnHole, TheFontFollowsTheScreenSize) {
  struct Case {
    int w, h;
    int lineHeightOf;  // which built font: 10, 13 or 16
  };
  const Case cases[] = {{176, 208, 10}, {240, 320, 16}, {320, 240, 16}, {240, 300, 13}, {200, 160, 10}};
  std::map<int, int32_t> lineHeights;
  std::string folder = device().programFolder();
  device().setProgramFolder(std::string(TOLVANE_DATA_DIR) + "/");
  for (int pixels : {10, 13, 16}) {
    Ref<Vfont> f = make<Vfont>();
    ASSERT_TRUE(f->load(String::literal(pixels == 10 ? "f10.bin" : pixels == 13 ? "f13.bin" : "f16.bin")))
        << "from " << TOLVANE_DATA_DIR;
    lineHeights[pixels] = f->getLineHeight();
  }
  device().setProgramFolder(folder);
  ASSERT_NE(lineHeights[10], lineHeights[13]);
  ASSERT_NE(lineHeights[13], lineHeights[16]);
  for (const Case& c : cases) {
    startGame("font-" + std::to_string(c.w) + "x" + std::to_string(c.h), false, true, c.w, c.h);
    EXPECT_EQ(Vtext::getDefaultFont()->getLineHeight(), lineHeights[c.lineHeightOf]) << c.w << " x " << c.h;
    TearDown();
  }
}

TEST_F(GolfOnHole, SavedFlagsThreeMeanSoundOffAndTheFemaleGolfer) {
  std::string saves = scratchFolder("flags");
  {
    std::FILE* f = std::fopen((saves + "tolvane").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const unsigned char bytes[6] = {2, 0, 9, 0, 3, 0};
    std::fwrite(bytes, 1, 6, f);
    std::fclose(f);
  }
  saveFolder = saves;
  startGame("flags");
  Golf& g = *game;
  EXPECT_EQ(g.soundOff, 1);
  EXPECT_EQ(g.golferBaseFrame, Golf::kFemaleBaseFrame);
  EXPECT_EQ(shown(*g.soundMenuItem), "Sound off");
  EXPECT_EQ(shown(*g.genderMenuItem), "Female player");
  EXPECT_EQ(g.golfer->getImageIndex(), Golf::kFemaleBaseFrame) << "the driver's stance of her set";
  EXPECT_EQ(g.settingsWord(0), 2) << "the hole word waits for Resume";
  EXPECT_EQ(g.settingsWord(2), 9);
}

}  // namespace
