// vscenery.cpp -- planting the woods' trees, and drawing them and the backdrop round the course into the course view's image.
#include "course/vscenery.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "course/vterrain.h"
#include "engine/vpicture.h"
#include "runtime/integers.h"

namespace {

// The same numbers on every load and every machine: an integer mix of a
// planting cell's place.
uint32_t cellHash(uint32_t x, uint32_t z) {
  uint32_t h = x * 0x9E3779B1u ^ (z + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  return h ^ (h >> 15);
}

// The centre of map pixel p as a world coordinate.
inline Fixed pixelCentre(int32_t p) { return (p << kFixedShift) + (kFixedOne >> 1); }

// Whole part of the square root of v >= 0.
int64_t wholeSqrt(int64_t v) {
  int64_t r = 0;
  for (int64_t bit = int64_t{1} << 40; bit > 0; bit >>= 2) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
  }
  return r;
}

// Whether (px, pz) lies within half of the segment from (ax, az) to (bx,
// bz), counting only its first reach pixels. Map pixels throughout.
bool nearSegment(int64_t px, int64_t pz, int64_t ax, int64_t az, int64_t bx, int64_t bz, int64_t reach,
                 int64_t half) {
  int64_t sx = bx - ax, sz = bz - az;
  int64_t lengthSquared = sx * sx + sz * sz;
  int64_t ox = px - ax, oz = pz - az;
  int64_t along = ox * sx + oz * sz;
  if (lengthSquared == 0 || along <= 0) return ox * ox + oz * oz <= half * half;
  // Beyond the reach (or the segment's end) the line of play is not kept.
  int64_t limit = std::min(reach * reach, lengthSquared);
  if (along * along > limit * lengthSquared) return false;
  // Distance from the line: |cross| / length.
  int64_t cross = ox * sz - oz * sx;
  return cross * cross <= half * half * lengthSquared;
}

// The drawn heights of the two kinds, in world units: pines 9 to 13,
// broadleaves 7 to 10, by the size a tree's hash gives it.
constexpr Fixed kTreeBaseHeight[Vscenery::kKinds] = {9 * kFixedOne, 7 * kFixedOne};
constexpr Fixed kTreeHeightStep[Vscenery::kKinds] = {kFixedOne, 3 * kFixedOne / 4};
constexpr int32_t kTreeHeightSteps = 5;
// A wood's edge: a planting point with ground of another kind this near.
constexpr int32_t kEdgeReach = 6;
// The trunk's footing: the ground this near round a tree is all wood.
constexpr int32_t kFooting = 2;
// Beyond this distance (Fixed) the tree line keeps a share of the trees
// falling as the distance grows; the view's ground ends at kGroundEnd.
constexpr Fixed kThinFrom = 96 * kFixedOne;
constexpr Fixed kGroundEnd = 511 * kFixedOne;
// q = 2^39 / depth, as the course view projects its sprites.
constexpr int64_t kProjectionNumerator = static_cast<int64_t>(Vterrain::kFocalLength) << 30;

// Below the backdrop's foot: its colour for this many rows, then fields
// half way to this light, hazy green.
constexpr int32_t kWoodsFloorRows = 2;
constexpr int32_t kFarFields = 0x6A9A5C;

inline int32_t coverageLevel(int32_t texel) { return static_cast<int32_t>(static_cast<uint32_t>(texel) >> 29); }

// A picture texel over a sky colour, by its coverage, keeping the sky's depth byte.
inline int32_t overSky(int32_t skyColour, int32_t texel) {
  int32_t level = coverageLevel(texel);
  int32_t colour;
  if (level == 0) return skyColour;
  if (level >= 7) {
    colour = blendOpaque(texel);
  } else if (level <= 2) {
    colour = blendQuarter(skyColour, texel);
  } else if (level <= 4) {
    colour = blendHalf(skyColour, texel);
  } else {
    colour = blendThreeQuarters(skyColour, texel);
  }
  return colour | static_cast<int32_t>(static_cast<uint32_t>(skyColour) & 0xFF000000u);
}

// The picture's pixels when it is decoded whole, else null.
Vpicture* decodedPicture(Vilib* library, int32_t index) {
  if (!library || index < 0 || index >= library->count || !library->getImage(index)) return nullptr;
  Vpicture* picture = library->getDecodedImage(index).get();
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->pixels.length < picture->width * picture->height) {
    return nullptr;
  }
  return picture;
}

}  // namespace

void Vscenery::plantWoods(VpolyTerrain& course, int32_t woodsKind, const int32_t* holes, int32_t holeCount) {
  constexpr int32_t kCells = 512 / kPlantingCell;
  // What each hole keeps clear: tee to aim point, then aim point to pin
  // for what is left of the clear length.
  auto onLineOfPlay = [&](int32_t px, int32_t pz) {
    for (int32_t k = 0; k < holeCount; ++k) {
      const int32_t* hole = holes + kHoleFields * k;
      if (hole[6] != 0 && nearSegment(px, pz, hole[0], hole[1], hole[4], hole[5], INT32_MAX, kSightHalfWidth)) {
        return true;
      }
      int64_t teeToAim = wholeSqrt(static_cast<int64_t>(hole[2] - hole[0]) * (hole[2] - hole[0]) +
                                   static_cast<int64_t>(hole[3] - hole[1]) * (hole[3] - hole[1]));
      if (nearSegment(px, pz, hole[0], hole[1], hole[2], hole[3], kClearLength, kClearHalfWidth)) return true;
      int64_t left = kClearLength - teeToAim;
      if (left > 0 && nearSegment(px, pz, hole[2], hole[3], hole[4], hole[5], left, kClearHalfWidth)) return true;
    }
    return false;
  };
  auto woodsAt = [&](int32_t px, int32_t pz) {
    return course.surfaceAt(pixelCentre(px), pixelCentre(pz)) == woodsKind;
  };
  // Two passes over the same scatter: count, then plant into arrays of that size.
  for (int32_t pass = 0; pass < 2; ++pass) {
    int32_t n = 0;
    for (int32_t gz = 0; gz < kCells; ++gz) {
      for (int32_t gx = 0; gx < kCells; ++gx) {
        uint32_t h = cellHash(static_cast<uint32_t>(gx), static_cast<uint32_t>(gz));
        int32_t px = gx * kPlantingCell + static_cast<int32_t>(h % kPlantingCell);
        int32_t pz = gz * kPlantingCell + static_cast<int32_t>((h >> 2) % kPlantingCell);
        if (!woodsAt(px, pz) || !woodsAt(px - kFooting, pz) || !woodsAt(px + kFooting, pz) ||
            !woodsAt(px, pz - kFooting) || !woodsAt(px, pz + kFooting)) {
          continue;
        }
        bool edge = !woodsAt(px - kEdgeReach, pz) || !woodsAt(px + kEdgeReach, pz) ||
                    !woodsAt(px, pz - kEdgeReach) || !woodsAt(px, pz + kEdgeReach);
        // Along a wood's edge every cell; inside it, where the edge's trees
        // hide most of them, one in four.
        if (!edge && (h & 0x18)) continue;
        if (onLineOfPlay(px, pz)) continue;
        if (pass == 1) {
          int32_t kind = static_cast<int32_t>((h >> 5) & 1);
          int32_t size = static_cast<int32_t>((h >> 6) % kTreeHeightSteps);
          int32_t rank = static_cast<int32_t>((h >> 9) & 0xFF);
          Fixed x = pixelCentre(px), z = pixelCentre(pz);
          treeX[n] = x;
          treeZ[n] = z;
          treeY[n] = course.heightAt(x, z);
          treeHeight[n] = kTreeBaseHeight[kind] + size * kTreeHeightStep[kind];
          treeLook[n] = kind | size << 4 | rank << 8;
        }
        ++n;
      }
    }
    if (pass == 0) {
      treeX = IntArray(n);
      treeY = IntArray(n);
      treeZ = IntArray(n);
      treeHeight = IntArray(n);
      treeLook = IntArray(n);
      treeDepth = IntArray(n);
      drawOrder = IntArray(n);
    }
    treeCount = n;
  }
}

void Vscenery::draw(Vterrain& view, const IntArray& out, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b) {
  assert(l >= 0 && t >= 0 && r <= view.skyTo.length && b <= view.sky.length && (b - 1) * stride + r <= out.length);
  if (l >= r || t >= b) return;
  // The panoramas' ink per column, found once for the pictures given.
  Vpicture* backdrop = decodedPicture(pictures.get(), backdropImage);
  Vpicture* clouds = decodedPicture(pictures.get(), cloudImage);
  if (inks[0].picture != backdrop || inks[1].picture != clouds) {
    findInk(0, backdrop);
    findInk(1, clouds);
    for (BandDrawn& band : drawn) band.valid = false;
  }
  drawBackdrop(view, out.data, stride, l, t, r, b);
  drawTrees(view, out, stride, l, t, r, b);
}

void Vscenery::findInk(int32_t band, Vpicture* picture) {
  BandInk& ink = inks[band];
  ink.picture = picture;
  if (!picture) return;
  ink.top = ShortArray(picture->width);
  ink.bottom = ShortArray(picture->width);
  for (int32_t u = 0; u < picture->width; ++u) {
    int32_t top = picture->height, bottom = 0;
    for (int32_t v = 0; v < picture->height; ++v) {
      if (coverageLevel(picture->pixels[v * picture->width + u]) == 0) continue;
      top = minOf(top, v);
      bottom = v + 1;
    }
    ink.top[u] = static_cast<int16_t>(top);
    ink.bottom[u] = static_cast<int16_t>(maxOf(top, bottom));
  }
}

void Vscenery::drawBackdrop(Vterrain& view, int32_t* out, int32_t stride, int32_t l, int32_t t, int32_t r,
                            int32_t b) {
  const int32_t* sky = view.sky.data;
  const int16_t* groundTop = view.skyTo.data;
  const int32_t heading = view.heading & 0x7FFF;
  const int32_t centre = stride / 2;
  // Only a drawing of the whole view knows what its kept image holds
  // above the ground: the bands it drew last time and nothing else.
  const bool whole = l == 0 && t == 0 && r == view.width && b == view.height && stride == view.width;
  // One band of a panorama, its top row `first`, each texel read
  // 1 << shift columns running, the band turned with the heading
  // (turnOffset in the band's own columns). In each column the sky comes
  // back where the band's last drawing left ink, then the picture's ink
  // goes over the sky: the band's clear rows cost nothing.
  auto band = [&](int32_t k, const BandInk& ink, int32_t first, int32_t shift, int32_t turnOffset) {
    const Vpicture& picture = *ink.picture;
    const int32_t turn = picture.width << shift;
    int32_t u0 = static_cast<int32_t>((static_cast<int64_t>(heading) * turn) >> kFixedShift) + turnOffset + l - centre;
    u0 %= turn;
    if (u0 < 0) u0 += turn;
    BandDrawn& last = drawn[k];
    const int32_t* texels = picture.pixels.data;
    int32_t u = u0;
    int32_t old = last.u0;
    for (int32_t c = l; c < r; ++c) {
      int32_t ground = minOf(groundTop[c], b);
      int32_t* column = out + c;
      if (whole && last.valid) {
        // Rows the last drawing inked at this column, back to sky.
        int32_t column0 = old >> shift;
        int32_t from = maxOf(last.first + ink.top[column0], t);
        int32_t to = minOf(last.first + ink.bottom[column0], ground);
        for (int32_t y = from; y < to; ++y) column[y * stride] = sky[y];
        if (++old == turn) old = 0;
      } else {
        // What is there is not known: the whole band height back to sky.
        for (int32_t y = maxOf(first, t); y < minOf(first + picture.height, ground); ++y) column[y * stride] = sky[y];
      }
      int32_t pu = u >> shift;
      int32_t from = maxOf(first + ink.top[pu], t);
      int32_t to = minOf(first + ink.bottom[pu], ground);
      const int32_t* texel = texels + (from - first) * picture.width + pu;
      for (int32_t y = from; y < to; ++y, texel += picture.width) {
        column[y * stride] = overSky(sky[y], *texel);
      }
      if (++u == turn) u = 0;
    }
    last.valid = whole;
    last.first = first;
    last.u0 = u0;
  };
  int32_t cloudsBottom = view.horizon + kBackdropBelowHorizon;
  int32_t bandCount = 0;
  const BandInk& backdrop = inks[0];
  if (backdrop.picture) {
    int32_t first = view.horizon + kBackdropBelowHorizon - backdrop.picture->height;
    band(bandCount++, backdrop, first, 0, 0);
    cloudsBottom = first;
    // From a high tee the far ground lies lower than the backdrop's foot:
    // the woods' shaded floor for a row or two, then hazy fields beyond,
    // down to it.
    int32_t lowestSky = 0;
    for (int32_t c = l; c < r; ++c) lowestSky = maxOf(lowestSky, groundTop[c]);
    const Vpicture& picture = *backdrop.picture;
    const int32_t footRow = first + picture.height;
    int32_t footColour = picture.pixels.data[(picture.height - 1) * picture.width] & 0xFFFFFF;
    int32_t fieldsColour = blendHalf(footColour, kFarFields);
    for (int32_t y = maxOf(footRow, t); y < minOf(lowestSky, b); ++y) {
      int32_t ground = y < footRow + kWoodsFloorRows ? footColour : fieldsColour;
      int32_t foot = ground | static_cast<int32_t>(static_cast<uint32_t>(sky[y]) & 0xFF000000u);
      int32_t* row = out + y * stride;
      for (int32_t c = l; c < r; ++c) {
        if (y < groundTop[c]) row[c] = foot;
      }
    }
  }
  const BandInk& clouds = inks[1];
  if (clouds.picture) {
    // Bands of clouds up the sky, each turned a third of the way on from
    // the one below, so that no two show the same clouds; none behind the
    // HUD's panels at the top of the screen.
    int32_t offset = 0;
    int32_t height = clouds.picture->height;
    for (int32_t bottom = cloudsBottom; bottom - height >= kCloudsFromRow && bandCount < kMaxBands;
         bottom -= height + kCloudBandSpacing) {
      band(bandCount++, clouds, bottom - height, 1, offset);
      offset += (clouds.picture->width << 1) / 3;
    }
  }
  // Bands no longer drawn (a taller view before) leave nothing to clear:
  // a new size redraws the whole sky.
  for (int32_t k = bandCount; k < kMaxBands; ++k) drawn[k].valid = false;
}

void Vscenery::drawTrees(Vterrain& view, const IntArray& out, int32_t stride, int32_t l, int32_t t, int32_t r,
                         int32_t b) {
  treesDrawn = 0;
  farTreesDrawn = 0;
  Vpicture* drawings[kKinds][kSizes] = {};
  bool any = false;
  for (int32_t k = 0; k < kKinds; ++k) {
    for (int32_t s = 0; s < kSizes; ++s) {
      drawings[k][s] = firstTreeImage[k] < 0 ? nullptr : decodedPicture(pictures.get(), firstTreeImage[k] + s);
      any = any || drawings[k][s];
    }
  }
  if (!any || treeCount == 0) return;
  const Fixed cosH = view.headingCos;
  const Fixed sinH = view.headingSin;
  const Fixed camX = view.worldX;
  const Fixed camY = view.worldY;
  const Fixed camZ = view.worldZ;
  const int64_t halfScreen = (stride / 2) + 1;
  int16_t* columnTop = view.columnTop.data;

  // Which trees are in view, and their depth bytes, counted per depth.
  std::fill_n(depthCounts, 257, 0);
  for (int32_t i = 0; i < treeCount; ++i) {
    treeDepth[i] = -1;
    Fixed dx = treeX[i] - camX;
    Fixed dz = camZ - treeZ[i];
    Fixed depth = fixedMul(dz, cosH) + fixedMul(dx, sinH);
    if (depth <= Vterrain::kNearest || depth > kGroundEnd) continue;
    Fixed lateral = fixedMul(dx, cosH) - fixedMul(dz, sinH);
    // Wholly beside the screen: even its widest edge is past the side.
    int64_t nearEdge = static_cast<int64_t>(lateral < 0 ? -lateral : lateral) - (treeHeight[i] >> 1);
    if (nearEdge > 0 && nearEdge * Vterrain::kFocalLength > halfScreen * depth) continue;
    // The tree line: beyond kThinFrom, only the trees whose rank is below
    // a share that falls with the distance.
    int32_t rank = treeLook[i] >> 8;
    if (depth > kThinFrom && static_cast<int64_t>(rank) * depth > 256 * static_cast<int64_t>(kThinFrom)) continue;
    int32_t depthByte = minOf(maxOf(((depth >> 1) - kFixedOne) >> kFixedShift, 0), 255);
    treeDepth[i] = depthByte;
    ++depthCounts[depthByte];
  }
  // Far to near: the farthest depth first.
  int32_t next = 0;
  for (int32_t d = 255; d >= 0; --d) {
    int32_t n = depthCounts[d];
    depthCounts[d] = next;
    next += n;
  }
  for (int32_t i = 0; i < treeCount; ++i) {
    if (treeDepth[i] >= 0) drawOrder[depthCounts[treeDepth[i]]++] = i;
  }

  for (int32_t k = 0; k < next; ++k) {
    int32_t i = drawOrder[k];
    Fixed dx = treeX[i] - camX;
    Fixed dz = camZ - treeZ[i];
    Fixed depth = fixedMul(dz, cosH) + fixedMul(dx, sinH);
    Fixed lateral = fixedMul(dx, cosH) - fixedMul(dz, sinH);
    int64_t q = kProjectionNumerator / depth;
    int64_t footX = (static_cast<int64_t>(view.width) << 14) + ((lateral * q) >> kFixedShift);
    int64_t footY = (static_cast<int64_t>(view.horizon) << kFixedShift) - (((treeY[i] - camY) * q) >> kFixedShift);
    int64_t shown = (static_cast<int64_t>(treeHeight[i]) * q) >> kFixedShift;  // Q15 pixels
    int32_t kind = treeLook[i] & 0xF;
    // The smallest drawing at least as tall as the tree is shown, else the tallest.
    int32_t size = 0;
    for (int32_t s = kSizes - 1; s > 0; --s) {
      Vpicture* p = drawings[kind][s];
      if (p && (static_cast<int64_t>(p->height) << kFixedShift) >= shown) {
        size = s;
        break;
      }
    }
    Vpicture* picture = drawings[kind][size];
    if (!picture) continue;
    int64_t scale = shown / picture->height;
    if (scale <= 0 || scale > 0x7FFFFFFF / 2) continue;
    int64_t posX = footX - picture->anchorX * scale;
    int64_t posY = footY - picture->anchorY * scale;
    int64_t left = posX >> kFixedShift;
    int64_t top = posY >> kFixedShift;
    int64_t right = ((posX + picture->width * scale) >> kFixedShift) + 1;
    int64_t bottom = ((posY + picture->height * scale) >> kFixedShift) + 1;
    int32_t cl = static_cast<int32_t>(std::max<int64_t>(left, l));
    int32_t ct = static_cast<int32_t>(std::max<int64_t>(top, t));
    int32_t cr = static_cast<int32_t>(std::min<int64_t>(right, r));
    int32_t cb = static_cast<int32_t>(std::min<int64_t>(bottom, b));
    // Nearer than any tree of a wood beside the line of play comes: a
    // picture too large to place in Q15 screen coordinates is left out.
    if (cl >= cr || ct >= cb || left < -0x8000 || top < -0x8000 || right > 0x8000 || bottom > 0x8000) continue;
    picture->draw(out, stride, b, cl, ct, cr, cb, static_cast<int32_t>(posX), static_cast<int32_t>(posY),
                  static_cast<int32_t>(scale), treeDepth[i], kFixedOne);
    // A crown over the sky: the view's next drawing rewrites the sky from
    // there down, since its kept image is no longer sky above the ground.
    if (t == 0) {
      for (int32_t c = cl; c < cr; ++c) columnTop[c] = static_cast<int16_t>(minOf(columnTop[c], ct));
    }
    ++treesDrawn;
    if (size == kSizes - 1) ++farTreesDrawn;
  }
}
