// vsprite_test.cpp -- the sprite tree: list order, stacking, bounds, layout, fills, gradients and hit tests.
#include "engine/vsprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/test_font.h"
#include "engine/viewport.h"
#include "engine/vtext.h"

namespace {

// Exercises the sprite tree from linking to pixels: how children are ordered and stacked, how
// layout turns positions, anchors and scales into screen bounds, and how draw fills those bounds.
// Sizes and setPosition take whole pixels, while the stored x and y and all scales are Q15. Tests
// with a Viewport also follow the dirty rectangles: layout and tree changes record areas, and
// render repaints and empties the list. Parents and children hold counted handles on each other,
// so a test that leaves a tree linked ends with dismantle.
Ref<Vsprite> sprite(int32_t w, int32_t h, int32_t depth = 0) {
  Ref<Vsprite> s = make<Vsprite>();
  s->setSize(w, h);
  s->setDepth(depth);
  return s;
}

// Returns bare pointers in list order without adding references, so refCount checks are not
// disturbed; the result is valid only while the tree stands.
std::vector<Vsprite*> children(Vsprite* parent) {
  std::vector<Vsprite*> list;
  for (Vsprite* c = parent->firstChild.get(); c; c = c->nextSibling.get()) list.push_back(c);
  return list;
}

std::string hex(int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(v));
  return text;
}

// Compares a framebuffer pixel by pixel and names the first differing pixel.
void expectPixels(const IntArray& actual, const std::vector<int32_t>& expected, int32_t stride) {
  // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
  // carries on.
  ASSERT_EQ(actual.length, static_cast<int32_t>(expected.size()));
  for (int32_t i = 0; i < actual.length; ++i) {
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << "pixel (" << i % stride << ", " << i / stride << ") is " << hex(actual[i])
                    << ", expected " << hex(expected[i]);
      return;
    }
  }
}

// Restores the program-wide margin whatever a test set it to.
class StackMarginTest : public ::testing::Test {
 protected:
  void TearDown() override { Vsprite::stackMargin = 0; }
};

}  // namespace

TEST(VspriteTree, AddChildKeepsDescendingDepthAndAppendIgnoresIt) {
  Ref<Vsprite> parent = sprite(10, 10);
  Ref<Vsprite> a = sprite(1, 1, 5), b = sprite(1, 1, 3), c = sprite(1, 1, 5), d = sprite(1, 1, 9);
  parent->addChild(a);
  parent->addChild(b);
  parent->addChild(c);
  // A new child goes behind those of equal depth, so sprites of one depth keep the order in which
  // they were added.
  EXPECT_EQ(children(parent.get()), (std::vector<Vsprite*>{a.get(), c.get(), b.get()}))
      << "depths 5, 3, 5 must list as 5, 5 (in the order added), 3";
  parent->appendChild(d);
  EXPECT_EQ(children(parent.get()), (std::vector<Vsprite*>{a.get(), c.get(), b.get(), d.get()}))
      << "appendChild puts the depth-9 sprite last";
  for (Vsprite* s : {a.get(), b.get(), c.get(), d.get()}) EXPECT_EQ(s->getParent().get(), parent.get());

  // A sprite that already has a parent is not taken.
  Ref<Vsprite> other = sprite(10, 10);
  // The refusal is silent: other stays empty, and a keeps its old parent and its place in that
  // list.
  other->addChild(a);
  EXPECT_EQ(other->firstChild, nullptr);
  EXPECT_EQ(a->parent.get(), parent.get());
  parent->dismantle();
}

TEST(VspriteTree, RemoveChildUnlinksAndClearsBothLinks) {
  Ref<Vsprite> parent = sprite(10, 10);
  Ref<Vsprite> a = sprite(1, 1), b = sprite(1, 1), c = sprite(1, 1);
  parent->appendChild(a);
  parent->appendChild(b);
  parent->appendChild(c);
  parent->removeChild(b);
  EXPECT_EQ(children(parent.get()), (std::vector<Vsprite*>{a.get(), c.get()}));
  EXPECT_FALSE(b->hasParent());
  // A leftover sibling link would keep c alive through b, and would drag c along if b were added
  // elsewhere.
  EXPECT_EQ(b->nextSibling, nullptr);
  a->removeFromParent();
  EXPECT_EQ(children(parent.get()), (std::vector<Vsprite*>{c.get()}));
  b->removeFromParent();  // no parent: nothing happens
  parent->removeAllChildren();
  EXPECT_EQ(parent->firstChild, nullptr);
  EXPECT_FALSE(c->hasParent());
  EXPECT_EQ(c->refCount, 1) << "only the test's handle may be left";
}

TEST(VspriteTree, RemovingTheLastHandleOfTheParentThroughTheChildIsSafe) {
  // The child's parent link is the parent's only handle; removing the child
  // frees the parent during the call and must not touch it afterwards.
  Ref<Vsprite> child = sprite(1, 1);
  // The temporary handle dies at the end of this statement, and only the child's link keeps the
  // parent alive from then on.
  make<Vsprite>()->appendChild(child);
  ASSERT_TRUE(child->hasParent());
  child->removeFromParent();
  EXPECT_FALSE(child->hasParent());
  EXPECT_EQ(child->refCount, 1);
}

TEST(VspriteTree, RemoveChildOfAStrangerInvalidatesItButLeavesItLinked) {
  Ref<Viewport> root = make<Viewport>();
  root->setSize(16, 16);
  Ref<Vsprite> owner = sprite(0, 0), stranger = sprite(4, 4), other = sprite(0, 0);
  stranger->setPosition(2, 3);
  root->appendChild(owner);
  root->appendChild(other);
  owner->appendChild(stranger);
  // Lays the tree out, so that the stranger has bounds to report, and empties the dirty list.
  root->render();
  ASSERT_EQ(root->dirtyCount, 0);

  other->removeChild(stranger);
  EXPECT_EQ(stranger->parent.get(), owner.get());
  EXPECT_EQ(owner->firstChild.get(), stranger.get());
  // dirtyCount counts numbers, not rectangles: one rectangle adds four. Here it is the 4 x 4
  // sprite at (2, 3).
  ASSERT_EQ(root->dirtyCount, 4) << "the stranger's area must be recorded";
  EXPECT_EQ(std::vector<int32_t>(root->dirtyRects, root->dirtyRects + 4), (std::vector<int32_t>{2, 3, 6, 7}));
  root->dismantle();
}

// The margin applies on the left and right only: the width is 80 + 2 * 2 = 84, while the heights
// simply add up to 10 + 12 = 22 and the first line starts at y 0.
TEST_F(StackMarginTest, StackedLinesGoBelowEachOtherInsideTheMargin) {
  Vsprite::stackMargin = 2;
  Ref<Vsprite> box = sprite(0, 0);
  Ref<Vsprite> first = sprite(50, 10), second = sprite(80, 12);
  box->addStacked(first);
  box->addStacked(second);
  EXPECT_EQ(first->x, 2 << 15);
  EXPECT_EQ(first->y, 0);
  EXPECT_EQ(second->x, 2 << 15);
  EXPECT_EQ(second->y, 10 << 15);
  EXPECT_EQ(box->width, 84);
  EXPECT_EQ(box->height, 22);
  box->dismantle();
}

TEST_F(StackMarginTest, StackedCentredLinesAreCentredInTheWidthOfTheirTime) {
  Vsprite::stackMargin = 2;
  Ref<Vsprite> box = sprite(0, 0);
  Ref<Vsprite> first = sprite(50, 10), second = sprite(80, 12);
  box->addStackedCentred(first);
  EXPECT_EQ(box->width, 54);
  box->addStackedCentred(second);
  // The first line was centred in 54 pixels ((54 - 50) / 2 = 2) and is not
  // moved again when the second widens the box to 84.
  EXPECT_EQ(first->x, 0x10000);
  EXPECT_EQ(second->x, 0x10000);
  EXPECT_EQ(second->y, 10 << 15);
  EXPECT_EQ(box->width, 84);
  EXPECT_EQ(box->height, 22);

  // Odd leftovers centre to the half pixel.
  Ref<Vsprite> narrow = sprite(79, 1);
  box->addStackedCentred(narrow);
  EXPECT_EQ(narrow->x, 0x14000) << "(84 - 79) / 2 = 2.5 pixels";
  box->dismantle();
}

// The offset is (box - child) >> 1 on each axis, for example (20 - 6) >> 1 = 7. The shift comes
// before the conversion to Q15, so an odd leftover loses its half pixel, where addStackedCentred
// keeps it.
TEST(VspriteTree, CentringPlacesOnWholePixelsAndAcceptsNegativeOffsets) {
  struct Case {
    int32_t boxW, boxH, childW, childH, expectX, expectY;
  } cases[] = {
      {20, 10, 6, 4, 7, 3},
      {20, 10, 7, 5, 6, 2},     // arithmetic shift: 13 / 2 = 6
      {20, 10, 30, 14, -5, -2},  // larger than the box: negative offsets
  };
  for (const Case& c : cases) {
    Ref<Vsprite> box = sprite(c.boxW, c.boxH);
    Ref<Vsprite> child = sprite(c.childW, c.childH);
    box->addCentred(child);
    EXPECT_EQ(child->x >> 15, c.expectX) << c.childW << "x" << c.childH << " in " << c.boxW << "x" << c.boxH;
    EXPECT_EQ(child->y >> 15, c.expectY) << c.childW << "x" << c.childH << " in " << c.boxW << "x" << c.boxH;
    // The low 15 bits are the fraction; they are zero for whole pixels even when the position is
    // negative.
    EXPECT_EQ(child->x & 0x7FFF, 0);
    box->dismantle();
  }
}

// Only the vertical axis has the bottom rule. A 20 x 20 sprite in a 10 x 10 box gets x = (10 - 20)
// / 2 = -5, but y = 10 - 20 = -10 instead of -5, so its lower edge rests on the box's.
TEST(VspriteTree, CentreInAlignsATallSpriteToTheBottom) {
  struct Case {
    int32_t l, t, r, b, w, h, expectX, expectY;
  } cases[] = {
      {0, 0, 10, 10, 4, 4, 3, 3},
      {0, 0, 10, 10, 20, 20, -5, -10},  // taller than the box: on its bottom
      {10, 20, 30, 41, 4, 4, 18, 28},
      {0, 0, 10, 10, 4, 11, 3, -1},     // (10 - 11) >> 1 = -1 already ends on the bottom
  };
  for (const Case& c : cases) {
    Ref<Vsprite> s = sprite(c.w, c.h);
    s->centreIn(c.l, c.t, c.r, c.b);
    EXPECT_EQ(s->x, c.expectX << 15) << c.w << "x" << c.h << " in (" << c.l << ", " << c.t << ", " << c.r << ", "
                                     << c.b << ")";
    EXPECT_EQ(s->y, c.expectY << 15) << c.w << "x" << c.h << " in (" << c.l << ", " << c.t << ", " << c.r << ", "
                                     << c.b << ")";
  }
}

// The drawing point is the position minus the anchor times the scale: 0x30000 is 6 pixels, less
// anchor 5 gives 1, or 0x8000. At double scale the anchor counts 10, giving 6 - 10 = -4. Each edge
// is then rounded up, so a fraction of 1/32768 already moves left from 1 to 2 and right from 11 to
// 12.
TEST(VspriteBounds, ComputeBoundsTakesTheCeilingOfEachEdge) {
  struct Case {
    const char* name;
    int32_t absX, absY, absScale;
    bool snap, shadow;
    int32_t minScale, maxScale;
    int32_t drawX, drawY, drawScale, left, top, right, bottom;
  } cases[] = {
      {"whole pixels", 0x30000, 0, 0x8000, false, false, 1, 0x7FFFFFFF, 0x8000, -0x28000, 0x8000, 1, -5, 11, 5},
      {"a fraction moves both edges up", 0x30001, 0, 0x8000, false, false, 1, 0x7FFFFFFF, 0x8001, -0x28000,
       0x8000, 2, -5, 12, 5},
      {"snapToPixel floors first", 0x30001, 0x7FFF, 0x8000, true, false, 1, 0x7FFFFFFF, 0x8000, -0x28000,
       0x8000, 1, -5, 11, 5},
      {"shadow widens to the left", 0x30000, 0, 0x8000, false, true, 1, 0x7FFFFFFF, 0x8000, -0x28000, 0x8000,
       -4, -5, 11, 5},
      {"double scale", 0x30000, 0, 0x10000, false, false, 1, 0x7FFFFFFF, -0x20000, -0x50000, 0x10000, -4, -10,
       16, 10},
      {"shadow at double scale", 0x30000, 0, 0x10000, false, true, 1, 0x7FFFFFFF, -0x20000, -0x50000, 0x10000,
       -14, -10, 16, 10},
      {"clamped up to minScale", 0x30000, 0, 0x4000, false, false, 0x8000, 0x7FFFFFFF, 0x8000, -0x28000, 0x8000,
       1, -5, 11, 5},
      {"clamped down to maxScale", 0x30000, 0, 0x10000, false, false, 1, 0x8000, 0x8000, -0x28000, 0x8000, 1,
       -5, 11, 5},
  };
  for (const Case& c : cases) {
    Ref<Vsprite> s = sprite(10, 10);
    s->setAnchor(5, 5);
    s->snapToPixel = c.snap;
    // The shadow moves the left edge out by half the drawn height: 10 / 2 = 5 takes left from 1 to
    // -4, and at double scale 20 / 2 = 10 takes it from -4 to -14. The drawing point stays put.
    s->shadow = c.shadow;
    // The limits apply to the scale before it is used, so a clamped sprite has the same bounds and
    // anchor offset as one given that scale directly.
    s->setMinScale(c.minScale);
    s->setMaxScale(c.maxScale);
    s->computeBounds(c.absX, c.absY, c.absScale);
    EXPECT_EQ(s->drawX, c.drawX) << c.name;
    EXPECT_EQ(s->drawY, c.drawY) << c.name;
    EXPECT_EQ(s->drawScale, c.drawScale) << c.name;
    EXPECT_EQ((std::vector<int32_t>{s->left, s->top, s->right, s->bottom}),
              (std::vector<int32_t>{c.left, c.top, c.right, c.bottom}))
        << c.name;
  }
}

TEST(VspriteBounds, HitTestIgnoresTheShadowWideningAndAsksChildren) {
  Ref<Vsprite> s = sprite(10, 10);
  s->setAnchor(5, 5);
  s->shadow = 1;
  s->computeBounds(0x30000, 0, 0x8000);  // bounds (-4, -5, 11, 5)
  ASSERT_EQ(s->left, -4);
  // The sprite proper starts at x = -4 + 5 = 1, so 0 and -4 miss although they lie inside the
  // bounds. Left and top belong to the area, right and bottom do not: (5, -5) hits, (11, 0) and
  // (5, 5) miss.
  struct Case {
    int32_t px, py;
    bool hit;
  } cases[] = {{1, 0, true}, {0, 0, false}, {-4, 0, false}, {10, 4, true}, {11, 0, false}, {5, 5, false},
               {5, -5, true}};
  for (const Case& c : cases) EXPECT_EQ(s->hitTest(c.px, c.py), c.hit) << "(" << c.px << ", " << c.py << ")";

  // A group has no area of its own but answers for its children.
  Ref<Vsprite> group = sprite(0, 0);
  Ref<Vsprite> near = sprite(2, 2), far = sprite(2, 2);
  // Bounds are set by hand, so no layout pass is needed before the hit test.
  near->setBounds(20, 20, 22, 22);
  far->setBounds(30, 30, 32, 32);
  group->appendChild(near);
  group->appendChild(far);
  EXPECT_TRUE(group->hitTest(31, 31));
  EXPECT_TRUE(group->hitTest(20, 21));
  EXPECT_FALSE(group->hitTest(0, 0));
  EXPECT_FALSE(group->hitTest(22, 20));
  group->dismantle();
}

// The signature is (height + y) << 10 plus width, image index, colour, opacity, x and scale. Here
// the full sum is 0x107028C12, of which the low 32 bits, 0x07028C12, remain. The expectation adds
// unsigned numbers because signed overflow would be undefined.
TEST(VspriteBounds, StateHashAddsTheLaidOutFieldsWithWrapping) {
  Ref<Vsprite> s = sprite(7, 3);
  s->setImageIndex(11);
  s->setColour(static_cast<int32_t>(0xFF000000u));
  s->setOpacity(0x8000);
  int32_t expected = static_cast<int32_t>((static_cast<uint32_t>(3 + 0x20000) << 10) + 7u + 11u + 0xFF000000u +
                                          0x8000u + 0x18000u + 0x8000u);
  EXPECT_EQ(s->stateHash(0x18000, 0x20000, 0x8000), expected);
}

// The parent's left edge is 4 - 2 * 2 = 0 and its size doubles to 8. The child starts from the
// parent's position, not from that edge: 4 + 1 * 2 = 6, and its 2 pixels become 4, ending at 10.
TEST(VspriteLayout, ChildrenHangFromTheParentPointAndInheritItsScale) {
  Ref<Viewport> root = make<Viewport>();
  root->setSize(16, 16);
  Ref<Vsprite> parent = sprite(4, 4), child = sprite(2, 2);
  parent->setPosition(4, 4);
  parent->setAnchor(2, 2);  // the anchor moves the parent's corner, not its children
  parent->setScale(0x10000);
  child->setPosition(1, 1);
  root->appendChild(parent);
  parent->appendChild(child);
  root->layout(0, 0, 0x8000);
  EXPECT_EQ((std::vector<int32_t>{parent->left, parent->top, parent->right, parent->bottom}),
            (std::vector<int32_t>{0, 0, 8, 8}));
  EXPECT_EQ((std::vector<int32_t>{child->left, child->top, child->right, child->bottom}),
            (std::vector<int32_t>{6, 6, 10, 10}))
      << "the child at (1, 1) under a parent at (4, 4) with scale 2";
  EXPECT_EQ(child->drawScale, 0x10000);
  root->dismantle();
}

TEST(VspriteLayout, OnlyAChangedSignatureReportsItsOldAndNewAreas) {
  Ref<Viewport> root = make<Viewport>();
  root->setSize(16, 16);
  Ref<Vsprite> s = sprite(2, 2);
  s->setPosition(1, 1);
  root->appendChild(s);
  root->render();
  ASSERT_EQ(root->dirtyCount, 0);

  root->layout(0, 0, 0x8000);
  EXPECT_EQ(root->dirtyCount, 0) << "nothing changed, nothing is dirty";

  // Layout compares signatures, and neither depth nor anchor enters them. A change to either of
  // these alone stays off the dirty list until something in the signature changes too.
  s->setDepth(5 << 15);  // not part of the signature
  s->setAnchor(1, 1);
  root->layout(0, 0, 0x8000);
  EXPECT_EQ(root->dirtyCount, 0) << "depth and anchor alone do not show";

  // The old area is still (1, 1, 3, 3), not shifted by the new anchor, because the layout above
  // left the bounds of an unchanged sprite alone. The new one is 10 - 1 = 9 and 12 - 1 = 11, plus
  // the size 2.
  s->setPosition(10, 12);
  root->layout(0, 0, 0x8000);
  EXPECT_EQ(std::vector<int32_t>(root->dirtyRects, root->dirtyRects + root->dirtyCount),
            (std::vector<int32_t>{1, 1, 3, 3, 9, 11, 11, 13}))
      << "old area, then the new one (now shifted by the anchor)";
  root->dismantle();
}

TEST(VspriteLayout, AGroupHasNoAreaButItsChildrenDo) {
  Ref<Viewport> root = make<Viewport>();
  root->setSize(16, 16);
  // Clears whatever the root's own first appearance records, so that only the group and its child
  // can show up below.
  root->render();
  Ref<Vsprite> group = sprite(0, 0), child = sprite(3, 2);
  group->setPosition(5, 5);
  // Even an opaque colour gives a group no area to report; with width and height 0, its bounds
  // stay empty.
  group->setColour(static_cast<int32_t>(0xFF00FF00u));
  child->setPosition(1, 1);
  group->appendChild(child);
  root->appendChild(group);
  root->layout(0, 0, 0x8000);
  EXPECT_EQ(std::vector<int32_t>(root->dirtyRects, root->dirtyRects + root->dirtyCount),
            (std::vector<int32_t>{6, 6, 9, 8}))
      << "only the child's area, at the group's point plus its own";
  EXPECT_EQ((std::vector<int32_t>{group->left, group->top, group->right, group->bottom}),
            (std::vector<int32_t>{0, 0, 0, 0}));
  root->dismantle();
}

namespace {

constexpr int32_t kSize = 16;
constexpr int32_t kBackground = 0x00102030;

// The array that draw writes into; blankExpected holds the same picture as a vector, which paint
// then edits to form the expectation.
IntArray blankFrame() {
  IntArray pixels(kSize * kSize);
  for (int32_t i = 0; i < pixels.length; ++i) pixels[i] = kBackground;
  return pixels;
}

std::vector<int32_t> blankExpected() { return std::vector<int32_t>(kSize * kSize, kBackground); }

// Right and bottom are exclusive, and a later call overwrites an earlier one, so calls follow the
// drawing order. Nothing is clipped: the rectangle must lie inside the 16 x 16 image.
void paint(std::vector<int32_t>& image, int32_t l, int32_t t, int32_t r, int32_t b, int32_t value) {
  for (int32_t py = t; py < b; ++py)
    for (int32_t px = l; px < r; ++px) image[py * kSize + px] = value;
}

}  // namespace

// Alpha 128 has its own result: half of 0x20 plus half of 0xFF is 0x10 + 0x7F = 0x8F, where the
// general formula, keeping 127/256, would give 0x0F + 0x7F = 0x8E. Blended pixels end with a zero
// top byte, alpha 255 stores the colour's own, and alpha 0 keeps the old one. At alpha 254 white
// over black reaches only 0xFD, as (255 * 254) >> 8 = 253.
TEST(VspriteFill, FillRectBlendsByAlpha) {
  struct Case {
    const char* name;
    uint32_t colour;
    int32_t dst;
    int32_t expected;
  } cases[] = {
      {"alpha 0 leaves the pixels", 0x00FFFFFF, 0x55204060, 0x55204060},
      {"alpha 255 writes all 32 bits", 0xFF123456, 0x00204060, static_cast<int32_t>(0xFF123456u)},
      {"alpha 128 halves and adds half the colour", 0x80FFFFFF, static_cast<int32_t>(0xFF204060u), 0x008F9FAF},
      {"alpha 128 of a colour with odd channels", 0x80030507, 0x00020406, 0x00020406},
      // 0x40 of 0xFF8000 over 0x204060: keep 191/256 of each channel plus (c * 64) >> 8.
      {"alpha 64 premultiplies", 0x40FF8000, 0x77204060, 0x00564F47},
      {"alpha 254", 0xFEFFFFFF, 0x00000000, 0x00FDFDFD},
  };
  for (const Case& c : cases) {
    IntArray pixels(kSize * kSize);
    for (int32_t i = 0; i < pixels.length; ++i) pixels[i] = c.dst;
    // The sprite needs no size or bounds, because fillRect works from the rectangle it is given.
    Ref<Vsprite> s = make<Vsprite>();
    s->fillRect(pixels, kSize, kSize, 3, 2, 7, 5, static_cast<int32_t>(c.colour));
    std::vector<int32_t> expected(kSize * kSize, c.dst);
    paint(expected, 3, 2, 7, 5, c.expected);
    SCOPED_TRACE(c.name);
    expectPixels(pixels, expected, kSize);
  }
}

// Each row moves 1 / height of the way, here a quarter: red falls 0xFF, 0xBF, 0x7F, 0x3F while
// blue rises 0x00, 0x3F, 0x7F, 0xBF. The last row therefore stops one step short of the end
// colour. The rows are opaque although the gradient colour's own alpha is 0.
TEST(VspriteFill, FourRowGradientStepsAnEighthOfTheWayPerRowAndIsOpaque) {
  Ref<Vsprite> s = sprite(5, 4);
  s->setColour(static_cast<int32_t>(0xFFFF0000u));
  s->setGradientColour(0x000000FF);
  // The gradient is measured from the top of the bounds, so they must be computed before draw.
  s->computeBounds(2 << 15, 3 << 15, 0x8000);  // bounds (2, 3, 7, 7)
  IntArray pixels = blankFrame();
  s->draw(pixels, kSize, kSize, 2, 3, 7, 7);
  std::vector<int32_t> expected = blankExpected();
  const uint32_t rows[] = {0xFFFF0000u, 0xFFBF003Fu, 0xFF7F007Fu, 0xFF3F00BFu};
  for (int32_t i = 0; i < 4; ++i) paint(expected, 2, 3 + i, 7, 4 + i, static_cast<int32_t>(rows[i]));
  expectPixels(pixels, expected, kSize);

  // Drawing only the lower two rows still colours them by their distance from the top.
  IntArray part = blankFrame();
  s->draw(part, kSize, kSize, 4, 5, 6, 7);
  std::vector<int32_t> partExpected = blankExpected();
  paint(partExpected, 4, 5, 6, 6, static_cast<int32_t>(rows[2]));
  paint(partExpected, 4, 6, 6, 7, static_cast<int32_t>(rows[3]));
  expectPixels(part, partExpected, kSize);
}

TEST(VspriteFill, GradientEdgeCases) {
  struct Case {
    const char* name;
    uint32_t colour, gradient;
    int32_t height;
    std::vector<uint32_t> rows;  // expected colour of each row from the top, background when 0
  } cases[] = {
      {"no gradient fills with the colour alone", 0xFF00FF00u, 0, 3, {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u}},
      {"equal ends keep the colour with its own alpha", 0x80FFFFFFu, 0x80FFFFFFu, 2, {0x008F9FAFu, 0x008F9FAFu}},
      {"upward channels", 0xFF000000u, 0xFF808080u, 2, {0xFF000000u, 0xFF404040u}},
  };
  for (const Case& c : cases) {
    Ref<Vsprite> s = sprite(3, c.height);
    s->setColour(static_cast<int32_t>(c.colour));
    s->setGradientColour(static_cast<int32_t>(c.gradient));
    s->computeBounds(0, 0, 0x8000);
    IntArray pixels(kSize * kSize);
    for (int32_t i = 0; i < pixels.length; ++i) pixels[i] = static_cast<int32_t>(0xFF204060u);
    s->draw(pixels, kSize, kSize, 0, 0, 3, c.height);
    std::vector<int32_t> expected(kSize * kSize, static_cast<int32_t>(0xFF204060u));
    for (size_t i = 0; i < c.rows.size(); ++i)
      paint(expected, 0, static_cast<int32_t>(i), 3, static_cast<int32_t>(i) + 1, static_cast<int32_t>(c.rows[i]));
    SCOPED_TRACE(c.name);
    expectPixels(pixels, expected, kSize);
  }

  // A gradient on a group of height 0 has no rows to spread over and paints nothing.
  Ref<Vsprite> flat = sprite(0, 0);
  flat->setColour(static_cast<int32_t>(0xFFFF0000u));
  flat->setGradientColour(static_cast<int32_t>(0xFF0000FFu));
  IntArray pixels = blankFrame();
  // A group without a gradient would fill the whole rectangle it is handed, so the untouched frame
  // shows that height 0 is caught before any row is coloured.
  flat->draw(pixels, kSize, kSize, 0, 0, 4, 4);
  expectPixels(pixels, blankExpected(), kSize);
}

TEST(VspriteDraw, ChildrenAreClippedToTheRectangleAndGroupsPassItOn) {
  // parent (2,2)-(12,12) red; inside it a child (8,8)-(14,14) green, which
  // pokes out of the parent and is drawn only where the rectangle allows;
  // a group (width 0) with a blue colour fills the whole rectangle it is
  // handed, and its own child (0,0)-(3,3) white is drawn by its bounds.
  Ref<Vsprite> parent = sprite(10, 10);
  parent->setColour(static_cast<int32_t>(0xFFFF0000u));
  // setBounds stands in for a layout pass: draw reads the bounds as they are, and no Viewport is
  // involved.
  parent->setBounds(2, 2, 12, 12);
  Ref<Vsprite> child = sprite(6, 6);
  child->setColour(static_cast<int32_t>(0xFF00FF00u));
  child->setBounds(8, 8, 14, 14);
  Ref<Vsprite> group = sprite(0, 0);
  group->setColour(static_cast<int32_t>(0x800000FEu));
  Ref<Vsprite> inGroup = sprite(3, 3);
  inGroup->setColour(static_cast<int32_t>(0xFFFFFFFFu));
  inGroup->setBounds(0, 0, 3, 3);
  parent->appendChild(child);
  parent->appendChild(group);
  group->appendChild(inGroup);

  IntArray pixels = blankFrame();
  parent->draw(pixels, kSize, kSize, 2, 2, 10, 10);  // a dirty rectangle inside the parent

  std::vector<int32_t> expected = blankExpected();
  // The calls repeat the drawing order: the parent, its children in list order, then the group's
  // own child on top. Under the half blue, the parent's red 0xFF0000 becomes 0x7F007F and the
  // child's green 0x00FF00 becomes 0x007F7F.
  paint(expected, 2, 2, 10, 10, static_cast<int32_t>(0xFFFF0000u));
  paint(expected, 8, 8, 10, 10, static_cast<int32_t>(0xFF00FF00u));
  // The group's half blue over all of (2,2)-(10,10): half(dst) + 0x00007F.
  for (int32_t py = 2; py < 10; ++py)
    for (int32_t px = 2; px < 10; ++px) expected[py * kSize + px] = half(expected[py * kSize + px]) + 0x7F;
  paint(expected, 2, 2, 3, 3, static_cast<int32_t>(0xFFFFFFFFu));  // the group's child, clipped to (2,2)
  expectPixels(pixels, expected, kSize);
  parent->dismantle();
}

TEST(VspriteTree, DescribeNamesTheImage) {
  Ref<Vsprite> s = make<Vsprite>();
  s->setImageIndex(42);
  EXPECT_STREQ(s->describe()->c_str(), "Sprite image 42");
}

TEST(VspriteLayout, ARemovedSpriteIsPaintedOverAtTheNextFrame) {
  Ref<Viewport> root = make<Viewport>();
  root->setSize(kSize, kSize);
  // The alpha must be 0xFF: kBackground alone has alpha 0, and filling with it would leave the old
  // pixels standing.
  root->setColour(kBackground | static_cast<int32_t>(0xFF000000u));
  Ref<Vsprite> group = sprite(0, 0), box = sprite(3, 2);
  box->setColour(static_cast<int32_t>(0xFFFFFFFFu));
  box->setPosition(4, 5);
  group->appendChild(box);
  root->appendChild(group);
  root->render();
  ASSERT_EQ(root->frameBuffer[5 * kSize + 4], static_cast<int32_t>(0xFFFFFFFFu));

  // Once the group is unlinked the next layout no longer reaches it, so its areas have to be
  // recorded during the removal.
  root->removeChild(group);  // the whole subtree goes, its areas with it
  EXPECT_FALSE(group->hasParent());
  EXPECT_EQ(group->firstChild.get(), box.get()) << "the subtree itself stays together";
  root->render();
  // An opaque fill writes all 32 bits, so the repainted pixels carry the 0xFF top byte too.
  std::vector<int32_t> expected(kSize * kSize, kBackground | static_cast<int32_t>(0xFF000000u));
  expectPixels(root->frameBuffer, expected, kSize);
  // The removed pair still hold each other and are out of the root's reach, so they need their own
  // dismantle.
  group->dismantle();
}

TEST(VspriteLayout, ASpritePutBackWhereItWasIsPaintedAgain) {
  // A panel taken off, the screen repainted without it, then shown again at
  // the same place: its signature is unchanged, so only adding it can report it.
  Ref<Viewport> root = make<Viewport>();
  root->setSize(kSize, kSize);
  int32_t background = kBackground | static_cast<int32_t>(0xFF000000u);
  root->setColour(background);
  Ref<Vsprite> box = sprite(3, 2);
  box->setColour(static_cast<int32_t>(0xFFFFFFFFu));
  box->setPosition(4, 5);
  // Each round shows the box, removes it and shows it again with one of the two adding methods,
  // since each has to report the area by itself.
  for (bool append : {true, false}) {
    if (append) root->appendChild(box); else root->addChild(box);
    root->render();
    ASSERT_EQ(root->frameBuffer[5 * kSize + 4], static_cast<int32_t>(0xFFFFFFFFu)) << "append " << append;
    root->removeChild(box);
    root->render();
    ASSERT_EQ(root->frameBuffer[5 * kSize + 4], background) << "append " << append;
    if (append) root->appendChild(box); else root->addChild(box);
    root->render();
    EXPECT_EQ(root->frameBuffer[5 * kSize + 4], static_cast<int32_t>(0xFFFFFFFFu))
        << (append ? "appendChild" : "addChild") << " of a sprite whose signature did not change";
    // The box must be free before the next round, because addChild does not take a sprite that
    // still has a parent. It also leaves the root without children, so nothing needs dismantling
    // at the end.
    root->removeChild(box);
    root->render();
  }
}

// Room for the digits is counted when the line is added, before any number is set: "Hole " is 5 *
// 3 = 15 plus 2 * 3 = 6. Centring uses that full width too, so "Total " counts as 18 + 3 = 21. The
// widest line sets the panel's width, and four lines of 7 pixels give its height of 28.
TEST_F(StackMarginTest, TextLinesAreStackedInTheDefaultFont) {
  Vsprite::stackMargin = 2;
  Ref<Vfont> previous = Vtext::getDefaultFont();
  Vtext::setDefaultFont(makeFixedFont(3, 7));
  Ref<Vsprite> panel = sprite(0, 0);
  Ref<Vtext> title = panel->addCentredTextLine(String::literal("Scorecard"));  // 27 wide
  Ref<Vtext> hole = panel->addTextLineWithNumber(String::literal("Hole "), 2);  // 15 + 6 for the digits
  Ref<Vtext> strokes = panel->addTextLine(String::literal("Strokes"));           // 21
  Ref<Vtext> total = panel->addCentredTextLineWithNumber(String::literal("Total "), 1);  // 18 + 3
  // The font can go back before the checks, because the lines were measured and placed while they
  // were being added.
  Vtext::setDefaultFont(previous);

  EXPECT_EQ(children(panel.get()),
            (std::vector<Vsprite*>{title.get(), hole.get(), strokes.get(), total.get()}));
  EXPECT_STREQ(title->getText()->c_str(), "Scorecard");
  EXPECT_EQ(hole->digitCapacity, 2);
  EXPECT_EQ(total->digitCapacity, 1);
  EXPECT_EQ(hole->width, 21) << "the digits' room is part of the width that is stacked";
  EXPECT_EQ(panel->width, 31) << "27 + twice the margin";
  EXPECT_EQ(panel->height, 28);
  struct Placed {
    Vtext* line;
    int32_t x, y;  // Q15
  } placed[] = {
      {title.get(), 2 << 15, 0},            // centred in 31: (31 - 27) / 2
      {hole.get(), 2 << 15, 7 << 15},       // stacked at the margin
      {strokes.get(), 2 << 15, 14 << 15},
      {total.get(), 5 << 15, 21 << 15},     // centred: (31 - 21) / 2
  };
  for (const Placed& p : placed) {
    EXPECT_EQ(p.line->x, p.x) << p.line->getText()->c_str();
    EXPECT_EQ(p.line->y, p.y) << p.line->getText()->c_str();
  }
  panel->dismantle();
}
