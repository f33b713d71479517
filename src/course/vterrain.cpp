// vterrain.cpp -- the course view's camera, sprite projection, sky and sprite drawing.
#include "course/vterrain.h"

#include "engine/vpicture.h"

namespace {

inline int32_t maxOf(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t minOf(int32_t a, int32_t b) { return a < b ? a : b; }

// 32-bit sums that wrap, as the camera and sprite signatures do.
inline int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The child's own signature: it is re-projected when its world position or
// its image changes.
inline int32_t worldSignature(const Vsprite& s) {
  return wrapAdd(wrapAdd(wrapAdd(s.worldX, s.worldY), s.worldZ), s.imageIndex);
}

// 2^39 / depth: a Fixed value v projects to (v * q) >> 15 = v * 512 / depth pixels.
constexpr int64_t kProjectionNumerator = int64_t{1} << 39;

// The shadow blit darkens at this strength, which turns every coverage
// level into the lightest darkening.
constexpr int32_t kShadowStrength = 128;

}  // namespace

Vterrain::Vterrain(int32_t w, int32_t h, bool keepFrameBuffer) {
  setSize(w, h);
  if (!keepFrameBuffer) releaseFrameBuffer();
}

void Vterrain::lookAt(Fixed px, Fixed pz) {
  // Not masked: the heading may leave 0..0x7FFF here, which only the
  // camera sum notices; sine and cosine use bits 0-14 anyway.
  heading = angleOf(px - worldX, worldZ - pz);
  headingCos = fixedCos(heading);
  headingSin = fixedSin(heading);
}

void Vterrain::moveForward(Fixed d) {
  setWorldPosition(worldX + fixedMul(d, headingSin), worldY, worldZ - fixedMul(d, headingCos));
}

Fixed Vterrain::rotateX(Fixed across, Fixed along) {
  return fixedMul(across, headingCos) - fixedMul(along, headingSin);
}

Fixed Vterrain::rotateZ(Fixed across, Fixed along) {
  return fixedMul(along, headingCos) + fixedMul(across, headingSin);
}

void Vterrain::setHeading(int32_t angle) {
  int32_t a = angle & 0x7FFF;
  if (a == heading) return;
  heading = a;
  headingCos = fixedCos(a);
  headingSin = fixedSin(a);
}

void Vterrain::projectSprite(Ref<Vsprite> sprite) {
  Fixed dx = sprite->worldX - worldX;
  Fixed dz = worldZ - sprite->worldZ;
  Fixed dy = sprite->worldY - worldY;
  Fixed depthAhead = fixedMul(dz, headingCos) + fixedMul(dx, headingSin);
  // One unsigned comparison covers both ends: 8.0 or nearer (behind the
  // camera included) and farther than the terrain's distance limit.
  if (static_cast<uint32_t>(depthAhead - (kNearest + 1)) > static_cast<uint32_t>(kFarthest - (kNearest + 1))) {
    sprite->setBounds(0, 0, 0, 0);
    return;
  }
  Fixed lateral = fixedMul(dx, headingCos) - fixedMul(dz, headingSin);
  int64_t q = kProjectionNumerator / depthAhead;
  int32_t screenX = static_cast<int32_t>((static_cast<int64_t>(width) << 14) + ((lateral * q) >> 15));
  int32_t screenY = static_cast<int32_t>((static_cast<int64_t>(horizon) << 15) - ((dy * q) >> 15));
  int32_t screenScale = static_cast<int32_t>((sprite->scale * q) >> 15);
  sprite->computeBounds(screenX, screenY, screenScale);
  // Half the distance is the terrain's depth scale; one less puts the
  // sprite a step in front of the ground it stands on.
  sprite->setDepth((depthAhead >> 1) - kFixedOne);
}

void Vterrain::setSky(int32_t topColour, int32_t bottomColour) {
  sky = IntArray(height);
  int32_t n = minOf(horizon + kSkyBelowHorizon, height);
  // A horizon far above the screen leaves no gradient rows (and nothing to divide by).
  int32_t step = n > 0 ? kFixedOne / n : 0;
  for (int32_t y = 0; y < n; ++y) {
    int32_t w = y * step;
    int32_t c = topColour;
    if (topColour != bottomColour) {
      c = static_cast<int32_t>(0xFF000000u);
      for (int shift = 0; shift <= 16; shift += 8) {
        int32_t a = (topColour >> shift) & 0xFF;
        int32_t b = (bottomColour >> shift) & 0xFF;
        c |= ((a + (((b - a) * w) >> 15)) & 0xFF) << shift;
      }
    }
    sky[y] = c;
  }
  for (int32_t y = maxOf(n, 0); y < height; ++y) sky[y] = bottomColour;
  columnTop = ShortArray(width);
}

void Vterrain::layout(int32_t parentX, int32_t parentY, int32_t parentScale) {
  int32_t s = horizon;
  s = wrapAdd(s, heading);
  s = wrapAdd(s, worldZ);
  s = wrapAdd(s, worldY);
  s = wrapAdd(s, worldX);
  s = wrapAdd(s, height);
  s = wrapAdd(s, width);
  if (s != lastStateHash) {
    lastStateHash = s;
    terrainDirty = true;
    computeBounds(parentX, parentY, parentScale);
    invalidate();
    // The whole view is redrawn, so the children need no areas of their own.
    for (Vsprite* child = firstChild.get(); child; child = child->nextSibling.get()) {
      child->lastStateHash = worldSignature(*child);
      projectSprite(Ref<Vsprite>(child));
    }
    return;
  }
  for (Vsprite* child = firstChild.get(); child; child = child->nextSibling.get()) {
    int32_t t = worldSignature(*child);
    if (t == child->lastStateHash) continue;
    child->lastStateHash = t;
    child->invalidate();  // where it was
    projectSprite(Ref<Vsprite>(child));
    child->invalidate();  // where it is now
  }
}

void Vterrain::drawSprites(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t,
                           int32_t r, int32_t b) {
  for (Vsprite* child = firstChild.get(); child; child = child->nextSibling.get()) {
    Vilib* library = child->imageLibrary.get();
    if (!library) continue;
    // A shadow-casting sprite's bounds were widened to the left by half its
    // height; the image itself starts that far in.
    int32_t m = child->shadow ? (child->bottom - child->top) >> 1 : 0;
    int32_t cr = minOf(child->right, r);
    int32_t cb = minOf(child->bottom, b);
    int32_t ct = maxOf(child->top, t);
    child->hiddenPixels = 0;
    if (ct >= cb) continue;
    int32_t cl = maxOf(child->left + m, l);
    int32_t depthByte = child->depth >> 15;
    if (cl < cr) {
      child->hiddenPixels = library->drawImage(child->imageIndex, pixels, stride, bufferHeight, cl, ct, cr, cb,
                                               child->drawX, child->drawY, child->drawScale, depthByte,
                                               child->opacity);
    }
    if (m <= 0) continue;
    int32_t sl = maxOf(child->left, l);
    if (sl >= cr) continue;
    // The shadow lies in the lower half of the bounds, one depth step
    // behind the object so that it falls on the ground it stands on.
    int32_t y = child->bottom - m;
    int32_t st = maxOf(y, t);
    if (st >= cb) continue;
    if (!library->getImage(child->imageIndex)) continue;
    Ref<Vpicture> picture = library->getDecodedImage(child->imageIndex);
    if (picture->pixels.empty()) continue;
    picture->drawShadow(pixels, stride, bufferHeight, sl, st, cr, cb, child->drawX - m * kFixedOne, y << 15,
                        child->drawScale, depthByte + 1, kShadowStrength);
  }
}
