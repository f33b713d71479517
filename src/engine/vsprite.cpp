// vsprite.cpp -- the sprite tree: building, stacking, layout with dirty areas, fills, gradients and hit tests.
#include "engine/vsprite.h"

#include <cassert>

#include "runtime/fixed.h"
#include "runtime/integers.h"

int32_t Vsprite::stackMargin = 0;

namespace {

// The ceiling of a Q15 value, as a whole pixel.
constexpr int32_t kBelowOnePixel = kFixedFraction;
inline int32_t pixelCeil(int32_t q15) { return wrapAdd(q15, kBelowOnePixel) >> kFixedShift; }

}  // namespace

void Vsprite::addChild(Ref<Vsprite> child) {
  if (!child || child->parent) return;
  // Walk past every entry at least as far as the child, so equal depths keep
  // the order they were added in.
  Vsprite* before = nullptr;
  Vsprite* entry = firstChild.get();
  while (entry && entry->depth >= child->depth) {
    before = entry;
    entry = entry->nextSibling.get();
  }
  if (before) {
    child->nextSibling = before->nextSibling;
    before->nextSibling = child;
  } else {
    child->nextSibling = firstChild;
    firstChild = child;
  }
  child->parent = this;
  // A sprite put back where it was has an unchanged signature, so layout
  // would not redraw it: its last areas are reported here.
  child->invalidateTree();
}

void Vsprite::appendChild(Ref<Vsprite> child) {
  if (!child) return;
  if (!firstChild) {
    firstChild = child;
  } else {
    Vsprite* last = firstChild.get();
    while (last->nextSibling) last = last->nextSibling.get();
    last->nextSibling = child;
  }
  child->parent = this;
  child->invalidateTree();  // as in addChild
}

void Vsprite::addStacked(Ref<Vsprite> child) {
  appendChild(child);
  width = maxOf(width, child->width + 2 * stackMargin);
  child->setPosition(stackMargin, height);
  height += child->height;
}

void Vsprite::addStackedCentred(Ref<Vsprite> child) {
  addStacked(child);
  // Centred to the half pixel: (width - child width) / 2 in Q15 is a shift by 14.
  child->setPositionFixed(wrapShl(width - child->width, 14), child->y);
}

void Vsprite::addCentred(Ref<Vsprite> child) {
  appendChild(child);
  child->setPosition((width - child->width) >> 1, (height - child->height) >> 1);
}

void Vsprite::moveWorldBy(int32_t dx, int32_t dy, int32_t dz) {
  setWorldPosition(wrapAdd(worldX, dx), wrapAdd(worldY, dy), wrapAdd(worldZ, dz));
}

void Vsprite::moveBy(int32_t dx, int32_t dy) {
  x = wrapAdd(x, dx);
  y = wrapAdd(y, dy);
}

void Vsprite::centreIn(int32_t l, int32_t t, int32_t r, int32_t b) {
  int32_t ny = t + ((b - height - t) >> 1);
  if (ny + height > b) ny = b - height;
  // Horizontally a sprite wider than the box simply overhangs both sides.
  int32_t nx = l + ((r - width - l) >> 1);
  setPosition(nx, ny);
}

int32_t Vsprite::stateHash(int32_t absX, int32_t absY, int32_t absScale) {
  int32_t h = wrapShl(wrapAdd(height, absY), 10);
  h = wrapAdd(h, width);
  h = wrapAdd(h, imageIndex);
  h = wrapAdd(h, colour);
  h = wrapAdd(h, opacity);
  h = wrapAdd(h, absX);
  return wrapAdd(h, absScale);
}

void Vsprite::layout(int32_t parentX, int32_t parentY, int32_t parentScale) {
  int32_t ax;
  int32_t ay;
  int32_t as;
  if (parentScale == kFixedOne) {
    ax = wrapAdd(parentX, x);
    ay = wrapAdd(parentY, y);
    as = scale;
  } else {
    ax = wrapAdd(parentX, fixedMul(x, parentScale));
    ay = wrapAdd(parentY, fixedMul(y, parentScale));
    as = fixedMul(parentScale, scale);
  }
  // A group (width 0) never has bounds of its own; only its children report.
  if (width != 0) {
    int32_t h = stateHash(ax, ay, as);
    if (h != lastStateHash) {
      lastStateHash = h;
      invalidate();  // where it was
      computeBounds(ax, ay, as);
      invalidate();  // where it is now
    }
  }
  // Children hang from this sprite's (x, y) point, not its anchored corner.
  for (Vsprite* child = firstChild.get(); child; child = child->nextSibling.get()) {
    child->layout(ax, ay, as);
  }
}

void Vsprite::computeBounds(int32_t absX, int32_t absY, int32_t absScale) {
  constexpr int32_t kWholePixelMask = ~kFixedFraction;
  if (snapToPixel) {
    absX &= kWholePixelMask;
    absY &= kWholePixelMask;
  }
  int32_t s = maxOf(absScale, minScale);
  s = minOf(s, maxScale);
  // Pixels times a Q15 scale is already Q15.
  drawX = wrapAdd(absX, -wrapMul(anchorX, s));
  drawY = wrapAdd(absY, -wrapMul(anchorY, s));
  left = pixelCeil(drawX);
  top = pixelCeil(drawY);
  right = pixelCeil(wrapAdd(wrapMul(width, s), drawX));
  bottom = pixelCeil(wrapAdd(wrapMul(height, s), drawY));
  // The terrain draws the shadow sheared to the left by up to half the
  // scaled height, so the dirty area must reach that far too.
  if (shadow) left -= wrapMul(height, s) >> 16;
  drawScale = s;
}

void Vsprite::draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t,
                   int32_t r, int32_t b) {
  if (imageLibrary) {
    // An image replaces the fill; the hidden-pixel count is the terrain's to keep.
    imageLibrary->drawImage(imageIndex, pixels, stride, bufferHeight, l, t, r, b, drawX, drawY, drawScale,
                            depth >> kFixedShift, opacity);
  } else if (gradientColour != 0) {
    // A sprite of no height has no rows to spread the gradient over.
    if (height != 0) {
      int32_t step = kFixedOne / height;
      int32_t r0 = (colour >> 16) & 0xFF;
      int32_t g0 = (colour >> 8) & 0xFF;
      int32_t b0 = colour & 0xFF;
      int32_t dr = ((gradientColour >> 16) & 0xFF) - r0;
      int32_t dg = ((gradientColour >> 8) & 0xFF) - g0;
      int32_t db = (gradientColour & 0xFF) - b0;
      for (int32_t py = t; py < b; ++py) {
        int32_t rowColour = colour;
        if (colour != gradientColour) {
          int64_t f = static_cast<int64_t>(step) * (py - top);
          int32_t red = r0 + static_cast<int32_t>((dr * f) >> kFixedShift);
          int32_t green = g0 + static_cast<int32_t>((dg * f) >> kFixedShift);
          int32_t blue = b0 + static_cast<int32_t>((db * f) >> kFixedShift);
          // Every row is opaque, whatever the alphas of the two ends.
          rowColour = wrapAdd(static_cast<int32_t>(0xFF000000u),
                              wrapAdd(wrapShl(red, 16), wrapAdd(wrapShl(green, 8), blue)));
        }
        fillRect(pixels, stride, bufferHeight, l, py, r, py + 1, rowColour);
      }
    }
  } else {
    fillRect(pixels, stride, bufferHeight, l, t, r, b, colour);
  }

  // Far to near. A group has no bounds of its own, so it hands the whole
  // clip on to its children.
  for (Vsprite* child = firstChild.get(); child; child = child->nextSibling.get()) {
    if (child->width == 0) {
      child->draw(pixels, stride, bufferHeight, l, t, r, b);
      continue;
    }
    int32_t cl = maxOf(l, child->left);
    int32_t ct = maxOf(t, child->top);
    int32_t cr = minOf(r, child->right);
    int32_t cb = minOf(b, child->bottom);
    if (cl < cr && ct < cb) child->draw(pixels, stride, bufferHeight, cl, ct, cr, cb);
  }
}

void Vsprite::fillRect(const IntArray& pixels, int32_t stride, int32_t, int32_t l, int32_t t, int32_t r,
                       int32_t b, int32_t colour) {
  int32_t alpha = shiftRightUnsigned(colour, 24);
  int32_t w = r - l;
  if (alpha == 0 || w <= 0 || t >= b) return;
  assert(l >= 0 && t >= 0 && r <= stride && (b - 1) * stride + r <= pixels.length);
  int32_t* base = pixels.data;
  int32_t first = t * stride + l;

  if (alpha == 255) {
    // One written row, then row copies: the depth byte keeps the 0xFF alpha.
    int32_t* p = base + first;
    int32_t n = w;
    do {
      *p++ = colour;
    } while (--n);
    for (int32_t row = first + stride, end = b * stride; row < end; row += stride) {
      arrayCopy(base, first, base, row, w);
    }
    return;
  }

  if (alpha == 128) {
    // Exactly half: shifts only.
    int32_t halfColour = (colour >> 1) & 0x7F7F7F;
    for (int32_t row = first, end = b * stride; row < end; row += stride) {
      int32_t* p = base + row;
      int32_t n = w;
      do {
        *p = half(*p) + halfColour;
        ++p;
      } while (--n);
    }
    return;
  }

  // The source is premultiplied once; each pixel keeps (255 - alpha) / 256 of itself.
  int32_t keep = 255 - alpha;
  int32_t sr = (((colour >> 16) & 0xFF) * alpha) >> 8;
  int32_t sg = (((colour >> 8) & 0xFF) * alpha) >> 8;
  int32_t sb = ((colour & 0xFF) * alpha) >> 8;
  for (int32_t row = first, end = b * stride; row < end; row += stride) {
    int32_t* p = base + row;
    int32_t n = w;
    do {
      int32_t d = *p;
      int32_t red = ((((d >> 16) & 0xFF) * keep) >> 8) + sr;
      int32_t green = ((((d >> 8) & 0xFF) * keep) >> 8) + sg;
      int32_t blue = (((d & 0xFF) * keep) >> 8) + sb;
      *p++ = (red << 16) | (green << 8) | blue;
    } while (--n);
  }
}

void Vsprite::invalidateTree() {
  invalidate();
  for (Vsprite* child = firstChild.get(); child; child = child->nextSibling.get()) child->invalidateTree();
}

void Vsprite::removeFromParent() {
  // The parent may live only through this link; keep it until it is done.
  Ref<Vsprite> holder = parent;
  if (holder) holder->removeChild(this);
}

bool Vsprite::hitTest(int32_t px, int32_t py) {
  // The shadow's widening of the bounds is not part of the sprite.
  int32_t l = left;
  if (shadow) l += (bottom - top) >> 1;
  if (l <= px && px < right && top <= py && py < bottom) return true;
  for (Vsprite* child = firstChild.get(); child; child = child->nextSibling.get()) {
    if (child->hitTest(px, py)) return true;
  }
  return false;
}

void Vsprite::invalidateRect(int32_t l, int32_t t, int32_t r, int32_t b) {
  if (parent && l < r) parent->invalidateRect(l, t, r, b);
}

void Vsprite::invalidate() { invalidateRect(left, top, right, bottom); }

void Vsprite::removeChild(Ref<Vsprite> child) {
  if (!child || !child->parent) return;
  // Its areas are repainted even when it turns out to belong elsewhere.
  child->invalidateTree();
  Vsprite* before = nullptr;
  Vsprite* entry = firstChild.get();
  while (entry && entry != child.get()) {
    before = entry;
    entry = entry->nextSibling.get();
  }
  if (!entry) return;
  if (before) {
    before->nextSibling = child->nextSibling;
  } else {
    firstChild = child->nextSibling;
  }
  child->nextSibling = nullptr;
  // Last: this may be what releases this sprite, so nothing of it is touched after.
  child->parent = nullptr;
}

void Vsprite::dismantle() {
  for (Vsprite* child = firstChild.get(); child; child = child->nextSibling.get()) child->dismantle();
  removeAllChildren();
}

void Vsprite::removeAllChildren() {
  // Each pass unlinks the head, so the list shrinks until it is empty. A head
  // without a parent link (a sprite appended to two lists and removed from
  // the other) is not unlinked by removeChild; stop rather than spin on it.
  while (firstChild) {
    Ref<Vsprite> head = firstChild;
    removeChild(head);
    if (firstChild == head) break;
  }
}

void Vsprite::setImage(Ref<Vilib> library, int32_t index) {
  if (library == imageLibrary && index == imageIndex) return;
  imageLibrary = library;
  imageIndex = index;
  if (!library) return;
  Ref<Vpicture> entry = library->getImage(index);
  if (!entry) return;
  setSize(entry->width, entry->height);
  anchorX = entry->anchorX;
  anchorY = entry->anchorY;
}

void Vsprite::releaseImage() {
  if (!imageLibrary) return;
  Ref<Vpicture> entry = imageLibrary->getImage(imageIndex);
  if (entry) entry->recentlyUsed = 0;
  imageLibrary->clockHand = imageIndex;
}

void Vsprite::render() {
  if (parent) parent->render();
}

Ref<String> Vsprite::describe() {
  Ref<StringBuffer> text = make<StringBuffer>(*String::literal("Sprite image "));
  text->append(imageIndex);
  return text->toString();
}
