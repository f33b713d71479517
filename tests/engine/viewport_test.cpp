// viewport_test.cpp -- dirty rectangles, render and wipes, the nested copy, the key ring and the frame clock.
#include "engine/viewport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/fake_device.h"
#include "runtime/keys.h"

namespace {

using Rects = std::vector<RepaintRect>;

// The list is flat, four ints to a rectangle in the order left, top, right, bottom, and dirtyCount
// counts ints rather than rectangles, so {0, 0, 10, 10} alone gives a count of 4. The recorded
// order is kept, so comparisons against this list check order too.
Rects dirtyList(const Viewport& v) {
  Rects list;
  for (int32_t i = 0; i < v.dirtyCount; i += 4)
    list.push_back({v.dirtyRects[i], v.dirtyRects[i + 1], v.dirtyRects[i + 2], v.dirtyRects[i + 3]});
  return list;
}

// A root viewport whose dirty list starts empty.
Ref<Viewport> cleanRoot(int32_t w, int32_t h) {
  Ref<Viewport> root = make<Viewport>();
  root->setSize(w, h);
  // setSize has just recorded the whole area as dirty; left in, that entry would swallow each
  // rectangle a test adds.
  root->dirtyCount = 0;
  return root;
}

// Takes a size, not a right and bottom edge: position 2 with width 3 covers columns 2 to 4. The
// colour is unsigned so that literals such as 0xFFFF0000u can be passed without a cast at each
// call.
Ref<Vsprite> filled(int32_t px, int32_t py, int32_t w, int32_t h, uint32_t colour) {
  Ref<Vsprite> s = make<Vsprite>();
  s->setPosition(px, py);
  s->setSize(w, h);
  s->setColour(static_cast<int32_t>(colour));
  return s;
}

}  // namespace

// Rectangles exclude their right and bottom edges. Sharing a vertical edge does not merge, sharing
// a horizontal one does. In the restart case {2, 10, 12, 14} misses {0, 0, 4, 4}, joins {10, 3,
// 20, 12} into {2, 3, 20, 14}, and only that union reaches row 3 of the first entry, giving {0, 0,
// 20, 14}.
TEST(ViewportDirty, InvalidateRectMergesTouchingRectangles) {
  struct Case {
    const char* name;
    Rects invalidated;
    Rects recorded;
  } cases[] = {
      {"side by side stay apart", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
      {"one above the other merge", {{0, 0, 10, 10}, {0, 10, 10, 20}}, {{0, 0, 10, 20}}},
      {"a contained one changes nothing", {{0, 0, 10, 10}, {5, 5, 6, 6}}, {{0, 0, 10, 10}}},
      {"a containing one replaces", {{5, 5, 6, 6}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
      {"overlapping ones take the union", {{0, 0, 10, 10}, {5, 5, 15, 12}}, {{0, 0, 15, 12}}},
      {"a bridge merges all three", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 2, 25, 4}}, {{0, 0, 30, 10}}},
      // The new one misses the first entry, merges with the second, and the
      // union then reaches down to the first: the scan must start again.
      {"a merge that grows into a passed entry restarts the scan",
       {{0, 0, 4, 4}, {10, 3, 20, 12}, {2, 10, 12, 14}},
       {{0, 0, 20, 14}}},
      {"clipped to the viewport", {{-5, -5, 3, 3}}, {{0, 0, 3, 3}}},
      {"wholly outside is dropped", {{300, 0, 400, 10}}, {}},
      {"empty ones are ignored", {{4, 4, 4, 9}, {4, 4, 9, 4}, {9, 4, 4, 9}}, {}},
  };
  for (const Case& c : cases) {
    // A fresh root for each case keeps entries from leaking into the next one. Its width of 240 is
    // what puts the rectangle starting at x 300 outside.
    Ref<Viewport> root = cleanRoot(240, 320);
    for (const RepaintRect& r : c.invalidated) root->invalidateRect(r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(dirtyList(*root), c.recorded) << c.name;
  }
}

TEST(ViewportDirty, TheListIsCappedAtEightEntriesAndAFullOneGrowsItsLast) {
  Ref<Viewport> root = cleanRoot(240, 320);
  Rects eight;
  // Boxes 10 wide at x 0, 20, up to 140 leave gaps of 10, so none merge and all eight entries are
  // used.
  for (int32_t i = 0; i < 8; ++i) eight.push_back({i * 20, 0, i * 20 + 10, 10});
  for (const RepaintRect& r : eight) root->invalidateRect(r.left, r.top, r.right, r.bottom);
  ASSERT_EQ(dirtyList(*root), eight);

  root->invalidateRect(60, 5, 62, 30);  // touches the fourth entry (60, 0, 70, 10)
  Rects merged = eight;
  // The matched entry leaves its place and the union is appended, so what was fourth is expected
  // at the end. This decides which entry is the last one, the one that grows next.
  merged.erase(merged.begin() + 3);
  merged.push_back({60, 0, 70, 30});
  EXPECT_EQ(dirtyList(*root), merged) << "a touching one still merges when the list is full";

  // A ninth disjoint one grows the last entry to hold it, never goes missing.
  root->invalidateRect(60, 100, 70, 110);
  // The union of {60, 0, 70, 30} and {60, 100, 70, 110} also covers rows 30 to 99, which nobody
  // invalidated: a full list costs extra drawing rather than a lost update.
  Rects grown = merged;
  grown.back() = {60, 0, 70, 110};
  EXPECT_EQ(dirtyList(*root), grown) << "a ninth disjoint rectangle goes into the last entry";
  // Grown that way, the last entry takes in every entry it now touches.
  root->invalidateRect(0, 200, 240, 210);
  // The new rectangle touches nothing, so it goes into the last entry, making {0, 0, 240, 210}.
  // That spans the other seven, which must then be absorbed instead of staying as duplicates.
  EXPECT_EQ(dirtyList(*root).size(), 1u);
  EXPECT_EQ(dirtyList(*root).front(), (RepaintRect{0, 0, 240, 210})) << "one rectangle over them all";
}

TEST(ViewportDirty, ANestedViewportPassesRectanglesUpUnchanged) {
  Ref<Viewport> root = cleanRoot(40, 40);
  Ref<Viewport> inner = cleanRoot(8, 8);
  root->appendChild(inner);
  root->dirtyCount = 0;  // adding reported the inner view's own area
  // This lies wholly outside the inner view's own 8 by 8 area, so its arrival shows that the inner
  // view does not clip it. The root cuts the 50s down to its own size of 40.
  inner->invalidateRect(30, 30, 50, 50);
  EXPECT_EQ(inner->dirtyCount, 0);
  EXPECT_EQ(dirtyList(*root), (Rects{{30, 30, 40, 40}}));
  root->dismantle();
}

TEST(ViewportSize, SetSizeReplacesTheFramebufferOnlyForANewSize) {
  Ref<Viewport> root = make<Viewport>();
  root->setSize(16, 12);
  EXPECT_EQ(root->frameBuffer.length, 16 * 12);
  EXPECT_EQ((Rects{{root->left, root->top, root->right, root->bottom}}), (Rects{{0, 0, 16, 12}}));
  EXPECT_EQ(dirtyList(*root), (Rects{{0, 0, 16, 12}}));

  // The small rectangle and the 77 are markers: a setSize that rebuilt anything would lose them.
  root->dirtyCount = 0;
  root->invalidateRect(1, 1, 2, 2);
  root->frameBuffer[5] = 77;
  // The raw data pointer tells a kept buffer from a new one of equal length.
  int32_t* before = root->frameBuffer.data;
  root->setSize(16, 12);
  EXPECT_EQ(root->frameBuffer.data, before) << "the same size keeps the framebuffer";
  EXPECT_EQ(root->frameBuffer[5], 77);
  EXPECT_EQ(dirtyList(*root), (Rects{{1, 1, 2, 2}})) << "and the dirty list";

  // 12 by 16 needs as many pixels as 16 by 12, so comparing buffer lengths alone would miss this
  // change; the width and height themselves must be compared.
  root->setSize(12, 16);
  EXPECT_EQ(root->frameBuffer.length, 12 * 16);
  EXPECT_EQ(root->frameBuffer[5], 0) << "a new framebuffer starts cleared";
  EXPECT_EQ(dirtyList(*root), (Rects{{0, 0, 12, 16}})) << "a new size clears the list and records it all";
  EXPECT_EQ(root->getWidth(), 12);
  EXPECT_EQ(root->getHeight(), 16);

  root->releaseFrameBuffer();
  EXPECT_TRUE(root->frameBuffer.empty());
}

TEST(ViewportRender, RenderRedrawsOnlyTheDirtyRectanglesAndHandsExactlyThemToTheWindow) {
  // Declared before the viewport so that it is destroyed after it. It records the repaint requests
  // and sleeps that the tests compare.
  InstalledFakeDevice device;
  Ref<Viewport> root = make<Viewport>();
  root->setSize(16, 16);
  root->setColour(static_cast<int32_t>(0xFF000080u));
  Ref<Vsprite> box = filled(2, 2, 3, 3, 0xFFFF0000u);
  root->appendChild(box);
  root->attachDisplay(make<Vdisplay>());

  // The first frame covers everything because setSize recorded the full area.
  root->render();
  EXPECT_EQ(device->repaints, (Rects{{0, 0, 16, 16}}));
  EXPECT_EQ(root->dirtyCount, 0);
  EXPECT_EQ(root->frameBuffer[0], static_cast<int32_t>(0xFF000080u));
  EXPECT_EQ(root->frameBuffer[2 * 16 + 2], static_cast<int32_t>(0xFFFF0000u));

  // A pixel outside every dirty area must survive the next frame.
  root->frameBuffer[15 * 16 + 15] = 0x123456;
  device->repaints.clear();
  // A move must dirty both places: the old one so that the background is restored there, the new
  // one so that the box appears. They are disjoint, so they stay two requests.
  box->setPosition(9, 8);
  root->render();
  EXPECT_EQ(device->repaints, (Rects{{2, 2, 5, 5}, {9, 8, 12, 11}}));
  // Checks the whole frame, so a leftover box at (2, 2) or a full redraw that wipes the 0x123456
  // marker would both show up.
  for (int32_t py = 0; py < 16; ++py) {
    for (int32_t px = 0; px < 16; ++px) {
      int32_t expected = static_cast<int32_t>(0xFF000080u);
      if (px >= 9 && px < 12 && py >= 8 && py < 11) expected = static_cast<int32_t>(0xFFFF0000u);
      if (px == 15 && py == 15) expected = 0x123456;
      ASSERT_EQ(root->frameBuffer[py * 16 + px], expected) << "pixel (" << px << ", " << py << ")";
    }
  }

  device->repaints.clear();
  root->render();
  EXPECT_TRUE(device->repaints.empty()) << "an unchanged frame asks for nothing";
  root->dismantle();
}

TEST(ViewportRender, WithoutADisplayNothingIsRequestedAndAStoppedViewportDoesNothing) {
  InstalledFakeDevice device;
  Ref<Viewport> root = make<Viewport>();
  root->setSize(8, 8);
  root->setColour(static_cast<int32_t>(0xFF00FF00u));
  root->render();
  EXPECT_TRUE(device->repaints.empty());
  // Index 63 is the last pixel of the 8 by 8 frame: drawing happens even when there is no display
  // to ask for a repaint.
  EXPECT_EQ(root->frameBuffer[63], static_cast<int32_t>(0xFF00FF00u));

  root->attachDisplay(make<Vdisplay>());
  root->invalidateRect(0, 0, 2, 2);
  root->stop();
  EXPECT_FALSE(root->isRunning());
  // Any drawing would put the green background back here, so a remaining 0 proves that the stopped
  // render touched no pixels.
  root->frameBuffer[0] = 0;
  root->render();
  EXPECT_TRUE(device->repaints.empty());
  EXPECT_EQ(root->frameBuffer[0], 0);
  EXPECT_EQ(dirtyList(*root), (Rects{{0, 0, 2, 2}})) << "a stopped render keeps its list";
}

TEST(ViewportRender, ANestedViewportIsCopiedAndReportsItsFrameShifted) {
  Ref<Viewport> root = make<Viewport>();
  root->setSize(16, 16);
  root->setColour(static_cast<int32_t>(0xFF000000u));
  Ref<Viewport> inner = make<Viewport>();
  inner->setSize(4, 3);
  inner->setPosition(5, 6);
  inner->setColour(static_cast<int32_t>(0xFF0000FFu));
  root->appendChild(inner);
  // Each inner pixel gets its own value, so a copy shifted by a row or column cannot pass. The
  // inner view is not rendered yet, which is why its blue colour must not appear in the root.
  for (int32_t i = 0; i < 12; ++i) inner->frameBuffer[i] = 0x100 + i;

  // The root shows the inner view's finished pixels, not its subtree.
  root->render();
  // The callback receives coordinates relative to the inner view's corner at (5, 6). A failing
  // ASSERT leaves only this lambda; the test itself goes on.
  auto expectRoot = [&](auto innerPixel) {
    for (int32_t py = 0; py < 16; ++py) {
      for (int32_t px = 0; px < 16; ++px) {
        int32_t expected = static_cast<int32_t>(0xFF000000u);
        if (px >= 5 && px < 9 && py >= 6 && py < 9) expected = innerPixel(px - 5, py - 6);
        ASSERT_EQ(root->frameBuffer[py * 16 + px], expected) << "pixel (" << px << ", " << py << ")";
      }
    }
  };
  expectRoot([](int32_t ix, int32_t iy) { return 0x100 + iy * 4 + ix; });

  // A partial rectangle copies the matching part of the inner frame.
  for (int32_t i = 0; i < 12; ++i) inner->frameBuffer[i] = 0x200 + i;
  // Less the corner (5, 6), this is columns 1 and 2 of rows 1 and 2 in the inner frame. Only those
  // pixels take the 0x200 values; the rest of the root still holds the earlier copy.
  root->invalidateRect(6, 7, 8, 9);
  root->render();
  expectRoot([](int32_t ix, int32_t iy) { return (ix >= 1 && ix < 3 && iy >= 1 ? 0x200 : 0x100) + iy * 4 + ix; });

  // A nested render without a display draws into its own frame and reports
  // its rectangles moved by its own corner.
  inner->dirtyRects[0] = 1;
  inner->dirtyRects[1] = 1;
  inner->dirtyRects[2] = 3;
  inner->dirtyRects[3] = 2;
  // One rectangle is four ints. The list is filled by hand because invalidateRect on a nested
  // viewport hands the rectangle to its parent instead of recording it here.
  inner->dirtyCount = 4;
  inner->render();
  EXPECT_EQ(inner->dirtyCount, 0);
  // {1, 1, 3, 2} moved by (5, 6).
  EXPECT_EQ(dirtyList(*root), (Rects{{6, 7, 8, 8}}));
  // Pixel (2, 1) is the last one inside the rectangle and takes the inner colour; (3, 1) lies just
  // past its right edge and keeps its old value.
  EXPECT_EQ(inner->frameBuffer[1 * 4 + 2], static_cast<int32_t>(0xFF0000FFu));
  EXPECT_EQ(inner->frameBuffer[1 * 4 + 3], 0x200 + 7);

  // A released inner frame shows nothing rather than reading past its end.
  inner->releaseFrameBuffer();
  root->invalidateRect(0, 0, 16, 16);
  root->render();
  expectRoot([](int32_t, int32_t) { return static_cast<int32_t>(0xFF000000u); });
  root->dismantle();
}

TEST(ViewportRender, OverlapsNeedsAHorizontalExtentAndAnIntersection) {
  Ref<Viewport> root = cleanRoot(20, 10);
  struct Case {
    RepaintRect bounds;
    bool overlaps;
  } cases[] = {
      {{0, 0, 1, 1}, true},     {{19, 9, 30, 30}, true}, {{20, 0, 30, 10}, false}, {{-5, 0, 0, 10}, false},
      {{0, 10, 5, 12}, false},  {{0, -3, 5, 0}, false},  {{5, 5, 5, 6}, false},    {{6, 5, 5, 6}, false},
      {{-10, -10, 40, 40}, true},
  };
  // The edges are exclusive: a sprite starting at x 20 misses a root 20 wide, while {19, 9, 30,
  // 30} overlaps by the single pixel (19, 9). Bounds of zero or negative width count as no overlap
  // even inside the root.
  for (const Case& c : cases) {
    Ref<Vsprite> s = make<Vsprite>();
    s->setBounds(c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom);
    EXPECT_EQ(root->overlaps(s), c.overlaps) << c.bounds;
  }
}

TEST(ViewportKeys, ActionIsNotQueuedWhileADirectionIsHeld) {
  Ref<Viewport> v = make<Viewport>();
  v->keyPressed(kKeyRight);
  // Taking the code from the queue does not release the key: right stays held until keyReleased,
  // and that is what blocks the action press below.
  EXPECT_EQ(v->nextKey(), 2);
  v->keyPressed(kKeyAction);
  EXPECT_TRUE(v->isKeyDown(kKeyAction)) << "the held bit is set even so";
  EXPECT_EQ(v->nextKey(), 0) << "5 while 2 is held is not queued";
  v->keyReleased(kKeyRight);
  v->keyReleased(kKeyAction);
  v->keyPressed(kKeyAction);
  EXPECT_EQ(v->nextKey(), 5);
  // Only the low byte counts as the action code (261 is 5 in its low byte),
  // and 261 has no held bit of its own.
  v->keyPressed(kKeyLeft);
  // 261 is 0x105, so its low byte is 5.
  v->keyPressed(261);
  EXPECT_EQ(v->nextKey(), 1);
  EXPECT_EQ(v->nextKey(), 0) << "261 while 1 is held is not queued";
  EXPECT_FALSE(v->isKeyDown(261));
  v->keyReleased(kKeyLeft);
  v->keyPressed(261);
  EXPECT_EQ(v->nextKey(), 5) << "queued as its low byte";
}

TEST(ViewportKeys, HeldBitsCoverCodesZeroToFiftySeven) {
  Ref<Viewport> v = make<Viewport>();
  struct Case {
    int32_t code;
    bool held;
  } cases[] = {{0, true}, {31, true}, {32, true}, {57, true}, {58, false}, {-1, false}, {200, false}};
  // The codes sit around the limits: 31 and 32 on either side of the split between the two words
  // of held bits, 57 and 58 around the last code that has one.
  for (const Case& c : cases) {
    v->keyPressed(c.code);
    EXPECT_EQ(v->isKeyDown(c.code), c.held) << "code " << c.code;
    // With 0 as the first argument the answer follows the held bit; with the code itself as the
    // first argument it is true even for codes that have no bit, such as 58 or -1.
    EXPECT_EQ(v->keyActive(0, c.code), c.held) << "code " << c.code;
    EXPECT_TRUE(v->keyActive(c.code, c.code));
    v->keyReleased(c.code);
    EXPECT_FALSE(v->isKeyDown(c.code)) << "code " << c.code;
    // Empties the queue before the next case; nextKey returns 0 when nothing is waiting.
    while (v->nextKey() != 0) {
    }
  }
  v->keyPressed(31);
  v->keyPressed(32);
  v->keyReleased(31);
  EXPECT_TRUE(v->isKeyDown(32)) << "bits of the two words are independent";
}

TEST(ViewportKeys, TheRingHoldsNineCodesAsSignedBytes) {
  Ref<Viewport> v = make<Viewport>();
  // The tenth code, 109, finds the ring full and is dropped; it must not overwrite the oldest,
  // 100.
  for (int32_t i = 0; i < 10; ++i) v->keyPressed(100 + i);
  std::vector<int32_t> taken;
  for (int32_t code; (code = v->nextKey()) != 0;) taken.push_back(code);
  EXPECT_EQ(taken, (std::vector<int32_t>{100, 101, 102, 103, 104, 105, 106, 107, 108}))
      << "ten presses queue the first nine";

  // Across the wrap, and codes above 127 come back negative.
  for (int32_t round = 0; round < 3; ++round) {
    v->keyPressed(200);
    v->keyPressed('#');
    // 200 read back as a signed byte is 200 - 256 = -56.
    EXPECT_EQ(v->nextKey(), -56);
    EXPECT_EQ(v->nextKey(), '#');
    EXPECT_EQ(v->nextKey(), 0);
  }
}

TEST(ViewportThreads, KeysQueuedOnOneThreadArriveInOrderOnAnother) {
  // The window thread presses a run of distinct codes while the game thread
  // takes them: what arrives is in order, without repeats, and the first nine
  // (the ring is empty at the start) always arrive.
  Ref<Viewport> v = make<Viewport>();
  // These codes avoid the special cases: none is 0, which would read as an empty queue, none has 5
  // as its low byte, and all fit a signed byte, so they come back unchanged and can be compared by
  // size.
  constexpr int32_t kFirst = 60, kLast = 126;
  std::thread window([&] {
    for (int32_t code = kFirst; code <= kLast; ++code) {
      // Relaxed on purpose here and at the load: the ordering that makes the position visible has
      // to come from the key queue itself.
      v->stylusX.store(code, std::memory_order_relaxed);
      v->keyPressed(code);
      v->keyReleased(code);
      std::this_thread::yield();
    }
  });
  std::vector<int32_t> taken;
  // The last code may be dropped if the ring is full when it is pressed, so waiting for it alone
  // could go on forever; the spin limit ends the loop.
  for (int32_t spins = 0; spins < 2000000 && (taken.empty() || taken.back() != kLast); ++spins) {
    int32_t code = v->nextKey();
    if (code == 0) continue;
    taken.push_back(code);
    // The tap's position is stored before its key is queued.
    int32_t stylus = v->stylusX.load(std::memory_order_relaxed);
    // Not an equality, because the window thread may already have stored later positions. It is an
    // EXPECT because an ASSERT would return before the join, and destroying a joinable std::thread
    // ends the program.
    EXPECT_GE(stylus, code) << "the position of a key's own tap must be visible with it";
  }
  window.join();
  // Collects codes queued after the loop gave up; with the window thread joined, nothing more can
  // arrive.
  for (int32_t code; (code = v->nextKey()) != 0;) taken.push_back(code);
  ASSERT_GE(taken.size(), 9u);
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(taken[i], kFirst + i);
  // Strictly rising values rule out repeats and reordering but allow gaps, since presses that meet
  // a full ring are lost.
  for (size_t i = 1; i < taken.size(); ++i) EXPECT_LT(taken[i - 1], taken[i]) << "at " << i;
  EXPECT_LE(taken.back(), kLast);
}

TEST(ViewportClock, WaitFrameSleepsOnlyWhatIsLeftOfThePeriod) {
  struct Case {
    int32_t elapsed, period;
    std::vector<int32_t> sleeps;
    int32_t frameTime;
  } cases[] = {
      {20, 50, {30}, 50},
      {80, 50, {}, 80},
      {50, 50, {}, 50},
      {0, 16, {16}, 16},
      {5, 0, {}, 5},
  };
  for (const Case& c : cases) {
    InstalledFakeDevice device;
    device->now = 1000;
    Ref<Viewport> v = make<Viewport>();
    v->attachDisplay(make<Vdisplay>());
    // Attaching the display starts the frame clock, so the elapsed time below is counted from
    // 1000.
    EXPECT_EQ(v->lastFrameTick, 1000);
    device->now += c.elapsed;
    int32_t tick = v->waitFrame(c.period);
    // 20 ms into a period of 50 leaves one sleep of 30 and a frame time of 50; 80 ms is already
    // late, so there is no sleep and the frame time is 80. At exactly 50 no sleep is requested at
    // all, not even one of 0.
    EXPECT_EQ(device->sleeps, c.sleeps) << c.elapsed << " ms into a " << c.period << " ms period";
    EXPECT_EQ(v->frameTime, c.frameTime) << c.elapsed << " ms into a " << c.period << " ms period";
    EXPECT_EQ(tick, device->now);
    EXPECT_EQ(v->lastFrameTick, device->now);
  }
}

TEST(ViewportClock, WaitFrameAcrossTheClockWrapAndWhenStopped) {
  InstalledFakeDevice device;
  device->now = 0x7FFFFFF0;
  Ref<Viewport> v = make<Viewport>();
  v->attachDisplay(make<Vdisplay>());
  device->now = static_cast<int32_t>(0x80000000u);  // 16 ms later, past the sign
  v->waitFrame(50);
  // From 0x7FFFFFF0 to 0x80000000 is 16 ms, leaving 50 - 16 = 34. Comparing the two ticks as
  // signed numbers would instead see the clock jump far back.
  EXPECT_EQ(device->sleeps, (std::vector<int32_t>{34}));
  EXPECT_EQ(v->frameTime, 50);

  v->stop();
  device->sleeps.clear();
  EXPECT_EQ(v->waitFrame(50), 0);
  EXPECT_TRUE(device->sleeps.empty());
}

TEST(ViewportWipe, LeftToRightDrawsEightPixelStripsTenMillisecondsApart) {
  InstalledFakeDevice device;
  Ref<Viewport> root = make<Viewport>();
  root->setSize(240, 4);
  root->setColour(static_cast<int32_t>(0xFF112233u));
  EXPECT_TRUE(root->wipeLeftToRight());
  ASSERT_EQ(device->repaints.size(), 30u) << "a 240-pixel screen is 30 strips";
  EXPECT_EQ(device->repaints.front(), (RepaintRect{0, 0, 8, 4})) << "requested even without a display";
  EXPECT_EQ(device->repaints.back(), (RepaintRect{232, 0, 240, 4}));
  // One pause per strip, the last one included.
  EXPECT_EQ(device->sleeps, std::vector<int32_t>(30, 10));
  EXPECT_EQ(root->dirtyCount, 0);
  EXPECT_EQ(root->frameBuffer[3 * 240 + 239], static_cast<int32_t>(0xFF112233u));

  device->repaints.clear();
  EXPECT_TRUE(root->wipeLeftToRight());
  // With an empty dirty list the wipe still returns true; false is the answer when the viewport
  // stops midway.
  EXPECT_TRUE(device->repaints.empty()) << "nothing changed, nothing to wipe";
}

TEST(ViewportWipe, TopToBottomClipsTheLastStripAndStopsWhenTheViewportStops) {
  InstalledFakeDevice device;
  Ref<Viewport> root = make<Viewport>();
  root->setSize(6, 20);
  EXPECT_TRUE(root->wipeTopToBottom());
  // Twenty rows make two strips of 8 and a last one cut to 4.
  EXPECT_EQ(device->repaints, (Rects{{0, 0, 6, 8}, {0, 8, 6, 16}, {0, 16, 6, 20}}));

  // Stopped during the second strip's pause: no third strip, the list is kept.
  device->repaints.clear();
  // Changing the colour dirties the whole area again, which gives the second wipe something to
  // draw.
  root->setColour(static_cast<int32_t>(0xFF445566u));
  int32_t strips = 0;
  // Runs during the pause after each strip, so the stop comes once the second strip has been drawn
  // and requested.
  device->onSleep = [&] {
    if (++strips == 2) root->stop();
  };
  EXPECT_FALSE(root->wipeTopToBottom());
  EXPECT_EQ(device->repaints.size(), 2u);
  EXPECT_EQ(dirtyList(*root), (Rects{{0, 0, 6, 20}}));
  EXPECT_EQ(root->frameBuffer[0], static_cast<int32_t>(0xFF445566u));
  // Row 19 belongs to the third strip, rows 16 to 19, and keeps the 0 it had before the colour was
  // set.
  EXPECT_EQ(root->frameBuffer[19 * 6], 0) << "the last strip was never drawn";
}
