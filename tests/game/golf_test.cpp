// golf_test.cpp -- the game object's resize hand-over and the first frames of its loop.
#include "game/golf.h"

#include <gtest/gtest.h>

#include "runtime/device.h"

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

// Stops the game after a number of paced frames.
class FrameCounter : public Device {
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
}

}  // namespace
