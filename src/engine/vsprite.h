// vsprite.h -- Vsprite, the node of the scene tree: position, scale, fill, children, layout and drawing.
#pragma once

#include <cstdint>

#include "engine/v.h"
#include "engine/vilib.h"
#include "runtime/arrays.h"
#include "runtime/fixed.h"
#include "runtime/object.h"
#include "runtime/string.h"

class Vtext;

// A sprite sits at (x, y) relative to its parent's point, scaled by its own
// scale times the parent's. Once per frame the root viewport lays the tree
// out (absolute bounds, dirty areas) and then draws only what is dirty.
//
// Ownership: the parent holds its first child, each child its next sibling
// and its parent. Nothing breaks that cycle but removeChild and
// removeAllChildren, which clear both links; a tree that is dropped without
// being dismantled stays alive.
//
// Only the game thread builds, lays out and draws the tree.
class Vsprite : public V {
 public:
  // Tree building. addChild keeps the list in descending depth (a new child
  // goes after every child of the same depth); appendChild ignores depths.
  virtual void addChild(Ref<Vsprite> child);
  // The text-line operations make a text sprite in the default font (the
  // "WithNumber" ones with room for that many digits), stack it (the
  // "Centred" ones centred) and return it. They are defined beside the text
  // sprite (vtext.cpp), so that the base sprite does not depend on it.
  virtual Ref<Vtext> addTextLine(Ref<String> text);
  // Stacks the child below the existing ones, stackMargin pixels from the
  // left, and grows the container to hold it.
  virtual void addStacked(Ref<Vsprite> child);
  virtual Ref<Vtext> addTextLineWithNumber(Ref<String> text, int32_t digits);
  // Centres the child in the container's current size.
  virtual void addCentred(Ref<Vsprite> child);
  virtual Ref<Vtext> addCentredTextLine(Ref<String> text);
  // addStacked, then centred horizontally to the half pixel.
  virtual void addStackedCentred(Ref<Vsprite> child);
  virtual Ref<Vtext> addCentredTextLineWithNumber(Ref<String> text, int32_t digits);
  virtual void appendChild(Ref<Vsprite> child);

  virtual void moveWorldBy(int32_t dx, int32_t dy, int32_t dz);
  virtual void moveBy(int32_t dx, int32_t dy);  // Q15
  // Places the sprite centred in the box; one taller than the box sits on its bottom.
  virtual void centreIn(int32_t l, int32_t t, int32_t r, int32_t b);

  // The change signature of the laid-out state: layout re-bounds and
  // redraws the sprite only when it differs from lastStateHash.
  virtual int32_t stateHash(int32_t absX, int32_t absY, int32_t absScale);

  // Draws the sprite and the children that meet the rectangle, which the
  // caller has clipped to the framebuffer and to this sprite and which is
  // not empty. bufferHeight is handed on and not used.
  virtual void draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t,
                    int32_t r, int32_t b);
  // Fills the rectangle with an 0xAARRGGBB colour: alpha 0 draws nothing,
  // 255 writes the whole colour (depth byte 0xFF), 128 and every other alpha
  // blend (depth byte 0).
  virtual void fillRect(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l,
                        int32_t t, int32_t r, int32_t b, int32_t colour);
  virtual void invalidateTree();

  virtual int32_t getOpacity() { return opacity; }
  virtual Ref<Vsprite> getFirstChild() { return firstChild; }
  virtual int32_t getHeight() { return height; }
  virtual int32_t getTag() { return tag; }
  virtual int32_t getImageIndex() { return imageIndex; }
  virtual Ref<Vsprite> getParent() { return parent; }
  virtual int32_t getScale() { return scale; }
  virtual int32_t getWidth() { return width; }
  virtual int32_t getWorldX() { return worldX; }
  virtual int32_t getWorldY() { return worldY; }
  virtual int32_t getWorldZ() { return worldZ; }
  virtual int32_t getX() { return x; }
  virtual int32_t getY() { return y; }
  virtual bool hasParent() { return parent != nullptr; }
  virtual void removeFromParent();
  // True when the point lies in the bounds (without the shadow's widening)
  // or in any child's.
  virtual bool hitTest(int32_t px, int32_t py);
  // Reports an area that must be redrawn; the root viewport records it.
  virtual void invalidateRect(int32_t l, int32_t t, int32_t r, int32_t b);
  virtual void invalidate();
  virtual void removeChild(Ref<Vsprite> child);
  virtual void removeAllChildren();
  // Takes the whole tree below apart, deepest first, so that the parent and
  // child links no longer keep its sprites alive once the last handle goes.
  void dismantle();
  virtual void render();
  // Turns relative positions into absolute bounds (all Q15) and reports
  // every changed area.
  virtual void layout(int32_t parentX, int32_t parentY, int32_t parentScale);
  virtual void computeBounds(int32_t absX, int32_t absY, int32_t absScale);

  // Plain field writes: changes show at the next layout through stateHash.
  virtual void setOpacity(int32_t q15) { opacity = q15; }
  virtual void setAnchor(int32_t ax, int32_t ay) {
    anchorX = ax;
    anchorY = ay;
  }
  virtual void setColour(int32_t argb) { colour = argb; }
  virtual void setGradientColour(int32_t argb) { gradientColour = argb; }
  virtual void setBounds(int32_t l, int32_t t, int32_t r, int32_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  virtual void setTag(int32_t value) { tag = value; }
  // Takes the size and anchor of the library's entry (when it has one);
  // nothing happens when library and index are both unchanged.
  virtual void setImage(Ref<Vilib> library, int32_t index);
  virtual void setImageIndex(int32_t index) { setImage(imageLibrary, index); }
  // Offers this image's pixels as the library's first to free.
  virtual void releaseImage();
  virtual void setScale(int32_t q15) { scale = q15; }
  virtual void setMaxScale(int32_t q15) { maxScale = q15; }
  virtual void setMinScale(int32_t q15) { minScale = q15; }
  virtual void setSize(int32_t w, int32_t h) {
    width = w;
    height = h;
  }
  virtual void setWorldPosition(int32_t wx, int32_t wy, int32_t wz) {
    worldX = wx;
    worldY = wy;
    worldZ = wz;
  }
  // Whole pixels.
  virtual void setPosition(int32_t px, int32_t py) {
    x = static_cast<int32_t>(static_cast<uint32_t>(px) << kFixedShift);
    y = static_cast<int32_t>(static_cast<uint32_t>(py) << kFixedShift);
  }
  virtual void setPositionFixed(int32_t fx, int32_t fy) {
    x = fx;
    y = fy;
  }
  virtual void setDepth(int32_t q15) { depth = q15; }
  // "Sprite image " and the image number.
  virtual Ref<String> describe();

  // The left margin addStacked gives a child; the container grows by twice it.
  static int32_t stackMargin;

  int32_t opacity = 0x8000;  // Q15 (0x8000 = opaque), handed to image and glyph drawing
  Ref<Vsprite> firstChild;
  Ref<Vsprite> parent;
  Ref<Vsprite> nextSibling;
  int32_t colour = 0;          // 0xAARRGGBB fill; alpha 0 means no fill
  int32_t gradientColour = 0;  // bottom colour of a vertical gradient; 0 means none
  int32_t lastStateHash = 0;
  int32_t tag = 0;  // the caller's own number (a menu item's key code)
  Ref<Vilib> imageLibrary;  // the library of the sprite's image; none for fills
  int32_t imageIndex = 0;
  uint8_t snapToPixel = 0;  // floor the absolute position to whole pixels
  int32_t scale = 0x8000;    // Q15, multiplied into the parent's
  int32_t drawScale = 0;    // Q15, absolute scale after the clamps
  int32_t minScale = 1;      // Q15
  int32_t maxScale = 0x7FFFFFFF;  // Q15
  uint8_t shadow = 0;       // casts a shadow: bounds widen to the left
  // Absolute bounds in pixels, right and bottom exclusive.
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  // Q15 absolute top-left corner once the anchor is applied.
  int32_t drawX = 0;
  int32_t drawY = 0;
  // Q15 position relative to the parent's point, y downward.
  int32_t x = 0;
  int32_t y = 0;
  int32_t depth = 0;  // Q15 among siblings, larger = farther; depth >> kFixedShift is the depth byte
  // Pixels at scale 1.0; a width of 0 makes a pure group with no bounds.
  int32_t width = 0;
  int32_t height = 0;
  // Unscaled pixels from the top-left corner to the point placed at (x, y).
  int32_t anchorX = 0;
  int32_t anchorY = 0;
  // Q15 world units; kept for the course view and the game.
  int32_t worldX = 0;
  int32_t worldY = 0;
  int32_t worldZ = 0;
  int32_t hiddenPixels = 0;  // pixels of the last image blit that failed the depth test
};
