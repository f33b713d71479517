// viewport.cpp -- the framebuffer and its dirty rectangles, render and wipes, the key ring and the frame clock.
#include "engine/viewport.h"

#include <cassert>

#include "runtime/device.h"
#include "runtime/fixed.h"
#include "runtime/integers.h"
#include "runtime/keys.h"

namespace {

// Milliseconds between two ticks of the wrapping 32-bit clock.
inline int32_t ticksBetween(int32_t from, int32_t to) {
  return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

// A wipe redraws the screen in strips this many pixels across, each
// followed by a pause of kWipeStripMs.
constexpr int32_t kWipeStrip = 8;
constexpr int32_t kWipeStripMs = 10;

}  // namespace

void Viewport::setSize(int32_t w, int32_t h) {
  if (w == width && h == height) return;
  releaseFrameBuffer();
  frameBuffer = IntArray(w * h);
  width = w;
  height = h;
  setBounds(0, 0, w, h);
  dirtyCount = 0;
  invalidateRect(0, 0, w, h);
}

void Viewport::releaseFrameBuffer() { frameBuffer = IntArray(); }

void Viewport::attachDisplay(Ref<Vdisplay> d) {
  display = d;
  lastFrameTick = currentTimeMillis();
}

bool Viewport::isRunning() { return input_->isRunning(*this); }

void Viewport::invalidateRect(int32_t l, int32_t t, int32_t r, int32_t b) {
  // A nested viewport leaves the recording to the root.
  if (parent) {
    parent->invalidateRect(l, t, r, b);
    return;
  }
  l = maxOf(l, left);
  t = maxOf(t, top);
  r = minOf(r, right);
  b = minOf(b, bottom);
  if (l >= r || t >= b) return;

  // Merging keeps any pixel from being drawn twice in a frame. Rectangles
  // that share only a vertical edge stay apart; ones that share only a
  // horizontal edge merge (a taller strip costs nothing extra). After each
  // merge the grown rectangle may touch entries already passed, so the
  // scan starts again.
  int32_t i = 0;
  while (i < dirtyCount) {
    int32_t* e = dirtyRects + i;
    bool touches = maxOf(e[0], l) < minOf(e[2], r) && maxOf(e[1], t) <= minOf(e[3], b);
    if (!touches) {
      i += 4;
      continue;
    }
    if (e[0] <= l && r <= e[2] && e[1] <= t && b <= e[3]) return;
    l = minOf(l, e[0]);
    t = minOf(t, e[1]);
    r = maxOf(r, e[2]);
    b = maxOf(b, e[3]);
    for (int32_t j = i + 4; j < dirtyCount; ++j) dirtyRects[j - 4] = dirtyRects[j];
    dirtyCount -= 4;
    i = 0;
  }
  // A full list takes the area into its last entry, which is filed again
  // (grown, it may now touch others): an area left out would keep its old
  // pixels until something else happened to cover it.
  if (dirtyCount == kMaxDirtyRects * 4) {
    dirtyCount -= 4;
    const int32_t* last = dirtyRects + dirtyCount;
    invalidateRect(minOf(l, last[0]), minOf(t, last[1]), maxOf(r, last[2]), maxOf(b, last[3]));
    return;
  }
  {
    int32_t* e = dirtyRects + dirtyCount;
    e[0] = l;
    e[1] = t;
    e[2] = r;
    e[3] = b;
    dirtyCount += 4;
  }
}

void Viewport::render() {
  if (!isRunning()) return;
  layout(0, 0, kFixedOne);
  for (int32_t i = 0; i < dirtyCount; i += 4) {
    int32_t l = dirtyRects[i];
    int32_t t = dirtyRects[i + 1];
    int32_t r = dirtyRects[i + 2];
    int32_t b = dirtyRects[i + 3];
    if (l >= r || t >= b) continue;
    // The sprite drawing, not the framebuffer copy of draw below: this paints
    // the viewport's own fill and its subtree into its own pixels.
    Vsprite::draw(frameBuffer, width, height, l, t, r, b);
    if (display) {
      device().requestRepaint(l, t, r, b);
    } else if (parent) {
      parent->invalidateRect(l + left, t + top, r + left, b + top);
    }
  }
  dirtyCount = 0;
}

void Viewport::draw(const IntArray& pixels, int32_t stride, int32_t, int32_t l, int32_t t, int32_t r,
                    int32_t b) {
  // Nested in another sprite, a viewport shows its finished pixels. The
  // copy keeps to the part of the rectangle that the framebuffer covers (a
  // scaled viewport's bounds may reach past it, a released one has none).
  if (frameBuffer.length < width * height) return;
  int32_t x0 = maxOf(l, left);
  int32_t x1 = minOf(r, left + width);
  int32_t y0 = maxOf(t, top);
  int32_t y1 = minOf(b, top + height);
  int32_t n = x1 - x0;
  if (n <= 0 || y0 >= y1) return;
  assert(x0 >= 0 && y0 >= 0 && (y1 - 1) * stride + x1 <= pixels.length);
  for (int32_t py = y0; py < y1; ++py) {
    arrayCopy(frameBuffer.data, (py - top) * width + (x0 - left), pixels.data, py * stride + x0, n);
  }
}

bool Viewport::isKeyDown(int32_t code) {
  // Asked of the source whatever the code: a recording has the question.
  uint64_t held = input_->keysHeld(*this);
  return code >= 0 && code <= kLastHeldKey && ((held >> code) & 1u);
}

uint64_t Viewport::heldKeys() const {
  return keysDown[0].load(std::memory_order_relaxed) | uint64_t{keysDown[1].load(std::memory_order_relaxed)} << 32;
}

void Viewport::keyPressed(int32_t code) {
  if (!input_->takesWindowKeys()) return;
  if (code >= 0 && code <= kLastHeldKey) {
    keysDown[code >> 5].fetch_or(1u << (code & 31), std::memory_order_relaxed);
  }
  // The action key is not queued while any of codes 0-4 is held.
  constexpr uint32_t kDirectionBits = 0x1F;
  if ((code & 0xFF) == kKeyAction && (keysDown[0].load(std::memory_order_relaxed) & kDirectionBits) != 0) {
    return;
  }
  int32_t w = keyQueueWrite.load(std::memory_order_relaxed);  // only this thread writes it
  int32_t n = w + 1 == kKeyQueueCells ? 0 : w + 1;
  // Acquire: the reader's take of cell n happens before it is written again.
  if (n == keyQueueRead.load(std::memory_order_acquire)) return;  // full: the press is lost
  keyQueue[w].store(static_cast<int8_t>(code), std::memory_order_relaxed);
  keyQueueWrite.store(n, std::memory_order_release);
}

void Viewport::keyReleased(int32_t code) {
  if (!input_->takesWindowKeys()) return;
  if (code < 0 || code > kLastHeldKey) return;
  keysDown[code >> 5].fetch_and(~(1u << (code & 31)), std::memory_order_relaxed);
}

int32_t Viewport::nextKey() { return input_->nextKey(*this); }

int32_t Viewport::takeQueuedKey() {
  int32_t r = keyQueueRead.load(std::memory_order_relaxed);  // only this thread writes it
  // Acquire: a published index brings its cell with it.
  if (r == keyQueueWrite.load(std::memory_order_acquire)) return 0;
  int32_t code = keyQueue[r].load(std::memory_order_relaxed);
  keyQueueRead.store(r + 1 == kKeyQueueCells ? 0 : r + 1, std::memory_order_release);
  return code;
}

bool Viewport::keyActive(int32_t lastKey, int32_t code) { return lastKey == code || isKeyDown(code); }

bool Viewport::overlaps(Ref<Vsprite> s) {
  return s->left < s->right && left < s->right && s->left < right && top < s->bottom && s->top < bottom;
}

int32_t Viewport::waitFrame(int32_t periodMs) {
  if (!isRunning()) return 0;
  int32_t now = currentTimeMillis();
  // Measured from the previous call: a late frame is not made up later.
  int32_t due = static_cast<int32_t>(static_cast<uint32_t>(lastFrameTick) + static_cast<uint32_t>(periodMs));
  int32_t wait = ticksBetween(now, due);
  if (wait > 0) {
    sleep(wait);
    now = currentTimeMillis();
  }
  frameTime = ticksBetween(lastFrameTick, now);
  lastFrameTick = now;
  return now;
}

void Viewport::redrawStrip(int32_t l, int32_t t, int32_t r, int32_t b) {
  r = minOf(r, width);
  b = minOf(b, height);
  Vsprite::draw(frameBuffer, width, height, l, t, r, b);
  // Each strip is shown as it is drawn, display or not.
  device().requestRepaint(l, t, r, b);
  waitFrame(kWipeStripMs);
}

bool Viewport::wipeLeftToRight() {
  layout(0, 0, kFixedOne);
  if (dirtyCount == 0) return isRunning();
  for (int32_t px = 0; px < width; px += kWipeStrip) {
    if (!isRunning()) break;
    redrawStrip(px, 0, px + kWipeStrip, height);
  }
  if (isRunning()) dirtyCount = 0;
  return isRunning();
}

bool Viewport::wipeTopToBottom() {
  layout(0, 0, kFixedOne);
  if (dirtyCount == 0) return isRunning();
  for (int32_t py = 0; py < height; py += kWipeStrip) {
    if (!isRunning()) break;
    redrawStrip(0, py, width, py + kWipeStrip);
  }
  if (isRunning()) dirtyCount = 0;
  return isRunning();
}
