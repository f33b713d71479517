// vterrain.cpp -- the course view: camera, sprite projection, sky, the ray-marched terrain and the sprites over it.
#include "course/vterrain.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <memory>
#if defined(__SSE2__) && !defined(TOLVANE_FORCE_SCALAR)
#include <emmintrin.h>
#endif

// The second thread of the march: not in the browser (no threads there)
// nor in the build without vector code, which keeps the plain paths.
#if !defined(__EMSCRIPTEN__) && !defined(TOLVANE_FORCE_SCALAR)
#define TOLVANE_MARCH_WORKER 1
#include <condition_variable>
#include <mutex>
#include <thread>
#else
#define TOLVANE_MARCH_WORKER 0
#endif

#include "course/column_ray.h"
#include "course/surface_kind.h"
#include "engine/vpicture.h"
#include "runtime/integers.h"

namespace {

// The child's own signature: it is re-projected when its world position or
// its image changes.
inline int32_t worldSignature(const Vsprite& s) {
  return wrapAdd(wrapAdd(wrapAdd(s.worldX, s.worldY), s.worldZ), s.imageIndex);
}

// q = 2^39 / depth: a Fixed value v projects to (v * q) >> 15 = v * 512 / depth pixels.
constexpr int64_t kProjectionNumerator = static_cast<int64_t>(Vterrain::kFocalLength) << 30;

// The shadow blit darkens at this strength, which turns every coverage
// level into the lightest darkening.
constexpr int32_t kShadowStrength = 128;

// Ground textures are 32 x 32, repeating every 16 world units (two texels a unit).
constexpr int32_t kTextureSize = 32;
constexpr int32_t kTextureMask = kTextureSize - 1;
constexpr int kTexelShift = 14;
constexpr int32_t kTexelFraction = 0x3FFF;
// Filtering stops once the z step reaches 1.0, far down a ray looking toward +z.
constexpr Fixed kFilterStepLimit = 0x8000;

// The march reads each ground texture from a copy one texel wider and
// taller, its first column repeated after its last and its first row
// after its last: a texel's right, lower and lower right neighbours are
// then at fixed offsets, with no wrapping of their coordinates.
constexpr int32_t kWrappedSize = kTextureSize + 1;
constexpr int32_t kWrappedTexels = kWrappedSize * kWrappedSize;
// Kinds 0 to kKeptKinds - 1 (surface kinds are small numbers: the game's
// are 1 to 7) keep their copies for the whole drawing; any other kind a
// damaged course may name shares one more copy.
constexpr int32_t kKeptKinds = 16;
// After the kinds' copies and the one shared by other kinds: the copies of
// the hazard edges' looks (kPlain's slot unused).
constexpr int32_t kCopySlots = kKeptKinds + 1 + HazardEdges::kLooks;

// The copy of kind's texture in wrapped, made from the library's picture,
// or plain grey ground for a texture the library lacks or has smaller
// than 32 x 32 (instead of reads past the picture). Out of line: it runs
// only the first time a drawing meets a kind.
[[gnu::noinline]] void wrapTexture(Vilib* textures, int32_t kind, int32_t* wrapped) {
  Ref<Vpicture> picture = textures ? textures->getDecodedImage(kind) : nullptr;
  if (!picture || picture->pixels.length < kTextureSize * kTextureSize) {
    std::fill_n(wrapped, kWrappedTexels, 0x808080);
    return;
  }
  const int32_t* texture = picture->pixels.data;
  for (int32_t v = 0; v < kWrappedSize; ++v) {
    const int32_t* row = texture + (v & kTextureMask) * kTextureSize;
    int32_t* out = wrapped + v * kWrappedSize;
    std::copy_n(row, kTextureSize, out);
    out[kTextureSize] = row[0];
  }
}

// The bilinear filter blends per colour byte, c' = a + (((b - a) * w) >> 15)
// with w = 2f, f the 14-bit texel fraction. That is exactly
// (a * (0x4000 - f) + b * f) >> 14, a sum of two products below 2^22 whose
// factors all fit in 16 bits.
#if defined(__SSE2__) && !defined(TOLVANE_FORCE_SCALAR)
// Integer vector code (every x86-64 has SSE2), on the bytes widened to
// 16-bit lanes. The same blend is a + (((b - a) * f) >> 14): (b - a) * 4
// fits in 16 bits, and pmulhw keeps the high half of its product with f,
// which is that shift exactly. So the two rows blend across in one vector
// and the blend down is a second, without wider products.
inline __m128i blendLanes(__m128i a, __m128i b, int32_t f) {
  __m128i difference = _mm_slli_epi16(_mm_sub_epi16(b, a), 2);
  return _mm_add_epi16(a, _mm_mulhi_epi16(difference, _mm_set1_epi16(static_cast<int16_t>(f))));
}
// A texel's four bytes as the 16-bit lanes 0-3, from the lowest byte up.
using TexelLanes = __m128i;
inline TexelLanes texelLanes(int32_t c) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(c), _mm_setzero_si128()); }
// The texel at s of a wrapped texture, its right, lower and lower right
// neighbours blended across by fx, then down by fz; lanes 0-2 are the colour.
inline TexelLanes filterTexels(const int32_t* s, int32_t fx, int32_t fz) {
  __m128i upper = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
  __m128i lower = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + kWrappedSize));
  // The bytes of s, the one below, the right one and the one below that.
  __m128i leftThenRight = _mm_unpacklo_epi32(upper, lower);
  __m128i left = _mm_unpacklo_epi8(leftThenRight, _mm_setzero_si128());
  __m128i right = _mm_unpackhi_epi8(leftThenRight, _mm_setzero_si128());
  // Lanes 0-3 the upper row, 4-7 the lower.
  __m128i across = blendLanes(left, right, fx);
  return blendLanes(across, _mm_srli_si128(across, 8), fz);
}
// VpolyTerrain::shadeColour on the lanes at once, packed back into a
// colour: c + ((c * amount) >> 15) is c plus the high half of 2c * amount,
// and the pack to unsigned bytes clamps to 0 ... 255. An amount of 0 leaves
// every byte as it was; the top byte is not colour.
inline int32_t shadeTexel(TexelLanes c, int32_t amount) {
  constexpr int32_t kShadeLimit = 0x4000;
  if (amount > kShadeLimit) amount = kShadeLimit;
  if (amount < -kShadeLimit) amount = -kShadeLimit;
  __m128i delta = _mm_mulhi_epi16(_mm_slli_epi16(c, 1), _mm_set1_epi16(static_cast<int16_t>(amount)));
  __m128i shaded = _mm_add_epi16(c, delta);
  return _mm_cvtsi128_si32(_mm_packus_epi16(shaded, shaded));
}
#else
// Without vector code: red and blue go through one 64-bit multiply-add in
// lanes 32 bits apart (red at bit 32, blue at bit 0) and stay in that form
// between the three blends; green has a lane of its own.
constexpr uint64_t kRedBlueLanes = 0xFF000000FFull;
inline uint64_t redBlue(int32_t c) {
  uint32_t u = static_cast<uint32_t>(c);
  return (static_cast<uint64_t>(u & 0xFF0000u) << 16) | (u & 0xFFu);
}
inline uint32_t green(int32_t c) { return (static_cast<uint32_t>(c) >> 8) & 0xFFu; }
inline uint64_t blendRedBlue(uint64_t a, uint64_t b, uint32_t f) {
  return ((a * (0x4000u - f) + b * f) >> 14) & kRedBlueLanes;
}
inline uint32_t blendGreen(uint32_t a, uint32_t b, uint32_t f) { return (a * (0x4000u - f) + b * f) >> 14; }

using TexelLanes = int32_t;
inline TexelLanes texelLanes(int32_t c) { return c; }
inline int32_t shadeTexel(TexelLanes c, int32_t amount) {
  return amount == 0 ? c : VpolyTerrain::shadeColour(c, amount);
}

// The texel at s of a wrapped texture, its right, lower and lower right
// neighbours blended across by fx, then down by fz.
inline int32_t filterTexels(const int32_t* s, int32_t fx, int32_t fz) {
  uint32_t wx = static_cast<uint32_t>(fx);
  uint32_t wz = static_cast<uint32_t>(fz);
  int32_t right = s[1];
  int32_t below = s[kWrappedSize];
  int32_t diagonal = s[kWrappedSize + 1];
  uint64_t rb = blendRedBlue(blendRedBlue(redBlue(*s), redBlue(right), wx),
                             blendRedBlue(redBlue(below), redBlue(diagonal), wx), wz);
  uint32_t g = blendGreen(blendGreen(green(*s), green(right), wx), blendGreen(green(below), green(diagonal), wx), wz);
  return static_cast<int32_t>((static_cast<uint32_t>(rb >> 16) & 0xFF0000u) | (g << 8) |
                              (static_cast<uint32_t>(rb) & 0xFFu));
}
#endif

// The highest ground of each 16 x 16-cell block, counting the cells one
// row and one column beyond it (the height between cells is interpolated
// from them, and never lies above the highest of the four), so that no
// point whose cell is in the block lies higher. Outside the map the ground
// is the terrain's outside height.
constexpr int32_t kBlockShift = 4;
constexpr int32_t kBlocks = kHeightMapSide >> kBlockShift;
struct GroundBlocks {
  Fixed highest[kBlocks][kBlocks];
  Fixed outside;
};

void findGroundBlocks(const VpolyTerrain& ground, GroundBlocks& blocks) {
  blocks.outside = ground.outsideHeight;
  const uint8_t* cells = ground.heights.data;
  if (ground.heights.length < kHeightMapCells) {
    // No height map to bound: every block could be as high as any ground.
    for (auto& row : blocks.highest) {
      for (Fixed& top : row) top = INT32_MAX;
    }
    blocks.outside = INT32_MAX;
    return;
  }
  for (int32_t bz = 0; bz < kBlocks; ++bz) {
    // Column maxima over the block's rows and the one below it, a row at a
    // time, then the maximum of each block's columns and the one after.
    alignas(16) uint8_t columns[kHeightMapSide] = {};
    int32_t lastRow = minOf((bz << kBlockShift) + (1 << kBlockShift), kHeightMapSide - 1);
    for (int32_t cz = bz << kBlockShift; cz <= lastRow; ++cz) {
      const uint8_t* row = cells + cz * kHeightMapSide;
#if defined(__SSE2__) && !defined(TOLVANE_FORCE_SCALAR)
      // Sixteen columns at a time: this runs at every redraw.
      for (int32_t cx = 0; cx < kHeightMapSide; cx += 16) {
        __m128i* column = reinterpret_cast<__m128i*>(columns + cx);
        __m128i cellsHere = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + cx));
        _mm_store_si128(column, _mm_max_epu8(_mm_load_si128(column), cellsHere));
      }
#else
      for (int32_t cx = 0; cx < kHeightMapSide; ++cx) columns[cx] = row[cx] > columns[cx] ? row[cx] : columns[cx];
#endif
    }
    for (int32_t bx = 0; bx < kBlocks; ++bx) {
      uint8_t top = 0;
      int32_t lastColumn = minOf((bx << kBlockShift) + (1 << kBlockShift), kHeightMapSide - 1);
      for (int32_t cx = bx << kBlockShift; cx <= lastColumn; ++cx) top = columns[cx] > top ? columns[cx] : top;
      blocks.highest[bz][bx] = static_cast<Fixed>(top) << kHeightByteShift;
    }
  }
}

// Marks each height-map cell whose four corners are not all alike (a
// cell that is not flat). Only cells 0-254 of rows 0-254 are ever looked
// up; the last row and the last cell before it are marked sloping (their
// corners would lie past the map), the rest of the last column gets what
// its reads into the next row give.
void markSlopingCells(const VpolyTerrain& ground, ByteArray& marks) {
  if (marks.length < kHeightMapCells) marks = ByteArray(kHeightMapCells);
  uint8_t* out = marks.data;
  if (ground.heights.length < kHeightMapCells) {
    // No height map: the lookups take the interpolating path, as they would without marks.
    std::fill_n(out, kHeightMapCells, uint8_t{1});
    return;
  }
  const uint8_t* cells = ground.heights.data;
  constexpr int32_t kLastRow = kHeightMapCells - kHeightMapSide;
  int32_t i = 0;
#if defined(__SSE2__) && !defined(TOLVANE_FORCE_SCALAR)
  // Sixteen cells at a time, reading one row and one cell beyond them:
  // this runs at every drawing. The last row's reads stop one short.
  auto load = [&](int32_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at)); };
  for (; i + 16 + kHeightMapSide < kHeightMapCells; i += 16) {
    __m128i corner = load(i);
    __m128i flat = _mm_and_si128(_mm_cmpeq_epi8(corner, load(i + 1)), _mm_cmpeq_epi8(corner, load(i + kHeightMapSide)));
    flat = _mm_and_si128(flat, _mm_cmpeq_epi8(corner, load(i + kHeightMapSide + 1)));
    __m128i sloping = _mm_andnot_si128(flat, _mm_set1_epi8(1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sloping);
  }
#endif
  for (; i < kLastRow - 1; ++i) {
    uint8_t corner = cells[i];
    bool flat = cells[i + 1] == corner && cells[i + kHeightMapSide] == corner &&
                cells[i + kHeightMapSide + 1] == corner;
    out[i] = flat ? 0 : 1;
  }
  std::fill(out + kLastRow - 1, out + kHeightMapCells, uint8_t{1});
}

// Ray distances in base steps, in stretches of 512 (32 world units), up to
// past the march's end (a step may carry a ray a little beyond it).
constexpr int32_t kStretchShift = 9;
constexpr int32_t kStretches = ((kRayEnd + 2 * kLongestStep) >> kStretchShift) + 1;

// For the rays of a group of columns (x = camX + d stepX, z likewise, d in
// base steps, stepX and stepZ those of the group's first or last column,
// or any between: they change monotonically across the columns), the
// highest ground under them from each stretch on to the end: no point the
// march samples from stretch k on lies higher than rest[k]; and no point
// of stretch k itself lies higher than here[k].
void highestAhead(const GroundBlocks& blocks, Fixed camX, Fixed camZ, Fixed firstStepX, Fixed firstStepZ,
                  Fixed lastStepX, Fixed lastStepZ, Fixed rest[kStretches], Fixed here[kStretches]) {
  for (int32_t k = 0; k < kStretches; ++k) {
    int64_t d0 = static_cast<int64_t>(k) << kStretchShift;
    int64_t d1 = d0 + (1 << kStretchShift);
    // The rays' cells over the stretch lie within the box of the ends of
    // the first and last ray.
    int64_t xs[4] = {camX + d0 * firstStepX, camX + d1 * firstStepX, camX + d0 * lastStepX, camX + d1 * lastStepX};
    int64_t zs[4] = {camZ + d0 * firstStepZ, camZ + d1 * firstStepZ, camZ + d0 * lastStepZ, camZ + d1 * lastStepZ};
    int64_t x0 = std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3])) >> 16;
    int64_t x1 = std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3])) >> 16;
    int64_t z0 = std::min(std::min(zs[0], zs[1]), std::min(zs[2], zs[3])) >> 16;
    int64_t z1 = std::max(std::max(zs[0], zs[1]), std::max(zs[2], zs[3])) >> 16;
    Fixed top = INT32_MIN;
    // Cell 255 and beyond, and every negative cell, has the outside height.
    if (x0 < 0 || z0 < 0 || x1 > kHeightMapSide - 2 || z1 > kHeightMapSide - 2) top = blocks.outside;
    int64_t bx0 = std::max<int64_t>(x0, 0) >> kBlockShift, bx1 = std::min<int64_t>(x1, kHeightMapSide - 2) >> kBlockShift;
    int64_t bz0 = std::max<int64_t>(z0, 0) >> kBlockShift, bz1 = std::min<int64_t>(z1, kHeightMapSide - 2) >> kBlockShift;
    for (int64_t bz = bz0; bz <= bz1; ++bz) {
      for (int64_t bx = bx0; bx <= bx1; ++bx) top = maxOf(top, blocks.highest[bz][bx]);
    }
    rest[k] = top;
    here[k] = top;
  }
  for (int32_t k = kStretches - 2; k >= 0; --k) rest[k] = maxOf(rest[k], rest[k + 1]);
}

// A span of one map row where the fill is the same, in the units of the
// terrain's span cache (1/16 map pixel); start > end when none is known.
struct RowSpan {
  int32_t start;
  int32_t end;
  int32_t fill;
};
// The rows of the course map (512) and more: rows beyond are looked up afresh each time.
constexpr int32_t kRememberedRows = 1024;

// Where a sampler's fill lookups keep their state: the terrain's own row
// cursors and one-span cache, or copies of them for the second thread.
struct FillState {
  int32_t* cursors;
  int32_t* row;
  int32_t* start;
  int32_t* end;
  int32_t* fill;
};

// Empties a one-span fill cache. Row -1 alone is not enough: samples just
// above the map's top edge lie in row -1 too.
inline void forgetSpan(const FillState& state) {
  *state.row = -1;
  *state.start = kSpanEndOpen;
  *state.end = 0;
}

// The wrapped copies of the ground textures one drawing has met, made the
// first time a kind is met; every sampler of the drawing shares them.
class TextureCopies {
 public:
  TextureCopies(Vilib* textures, IntArray& store) : textures_(textures) {
    if (store.length < kCopySlots * kWrappedTexels) store = IntArray(kCopySlots * kWrappedTexels);
    copies_ = store.data;
  }

  // Makes the copies of the edges' looks whose pictures the library has
  // (a look without one is drawn plain); before any sampler reads them.
  void makeEdges(const HazardEdges& edges) {
    for (int32_t look = 1; look < HazardEdges::kLooks; ++look) {
      edges_[look] = nullptr;
      int32_t image = edges.textures[look];
      if (!textures_ || image < 0 || image >= textures_->count || !textures_->getImage(image)) continue;
      Ref<Vpicture> picture = textures_->getDecodedImage(image);
      if (!picture || picture->pixels.length < kTextureSize * kTextureSize) continue;
      int32_t* copy = copies_ + (kKeptKinds + 1 + look) * kWrappedTexels;
      wrapTexture(textures_, edges.textures[look], copy);
      edges_[look] = copy;
    }
  }
  // The copy of an edge's look, or null when it is drawn plain.
  const int32_t* edge(int32_t look) const { return edges_[look]; }

  const int32_t* of(int32_t k) {
    bool kept = isKept(k);
    int32_t* copy = copies_ + (kept ? k : kKeptKinds) * kWrappedTexels;
    bool& made = kept ? made_[k] : otherMade_;
    if (!made || (!kept && otherKind_ != k)) {
      wrapTexture(textures_, k, copy);
      made = true;
      if (!kept) otherKind_ = k;
    }
    return copy;
  }

  // Makes the copies of every kind in fillKinds (n entries) and of kind 0
  // at once, so that later lookups only read: false (and nothing made)
  // when a kind has no copy of its own to keep.
  bool makeAll(const int32_t* fillKinds, int32_t n) {
    for (int32_t f = 0; f < n; ++f) {
      if (!isKept(fillKinds[f])) return false;
    }
    of(0);
    for (int32_t f = 0; f < n; ++f) of(fillKinds[f]);
    return true;
  }

 private:
  static bool isKept(int32_t k) { return static_cast<uint32_t>(k) < static_cast<uint32_t>(kKeptKinds); }

  Vilib* textures_;
  int32_t* copies_ = nullptr;
  bool made_[kKeptKinds] = {};
  int32_t otherKind_ = 0;
  bool otherMade_ = false;
  const int32_t* edges_[HazardEdges::kLooks] = {};
};

// The colour of the ground where a ray lands: the surface under it (the
// one-span fill cache, then each map row's last span, then the fill
// lookup), its texel filtered, shaded by the slope.
class GroundSampler {
 public:
  GroundSampler(VpolyTerrain& ground, const FillState& fills, TextureCopies& textures, const HazardEdges* edges,
                Fixed eyeY)
      : ground_(ground), fills_(fills), fillKinds_(ground.textureIndex.data), textures_(textures), edges_(edges),
        eyeY_(eyeY) {
    // The polygon map's own extent, so that a terrain without a course (no
    // rows at all) is all fill 0 rather than read past its row tables.
    mapWidth_ = static_cast<uint32_t>(ground.widthFixed);
    const int32_t rows = ground.rowStart.length > 0 ? minOf(ground.getHeight(), ground.rowStart.length - 1) : 0;
    mapHeight_ = static_cast<uint32_t>(rows) << kFixedShift;
    forgetSpan(fills_);
    copySpan();
    for (RowSpan& span : rowSpans_) span = {kSpanEndOpen, 0, 0};
    texels_ = textures_.of(kind_);
  }

  // The ray's sample: the filtered, shaded colour (top byte not colour).
  int32_t colourAt(const ColumnRay& ray, const MarchHeights& heights) {
    const Fixed px = ray.x;
    const Fixed pz = ray.z;
    int32_t cachedSpan = px >> 11;
    if (spanRow_ != (pz >> kFixedShift) || cachedSpan < spanStart_ || cachedSpan >= spanEnd_) lookUpSurface(px, pz);
    int32_t u = (px >> kTexelShift) & kTextureMask;
    int32_t v = (pz >> kTexelShift) & kTextureMask;
    const int32_t* texels = texels_;
    // Water and sand near their edges: the texture of the edge's look.
    if (edgeKind_) {
      int32_t look = edges_->lookOf(kind_, px, pz, ray.stepX, ray.stepZ, ray.stepLength, ray.reach, eyeY_ - ray.ground);
      if (look != HazardEdges::kPlain && textures_.edge(look)) texels = textures_.edge(look);
    }
    const int32_t* texel = texels + v * kWrappedSize + u;
    TexelLanes lanes;
    if (ray.stepZ < kFilterStepLimit && kind_ != kSurfacePuttingGreen) {
      lanes = filterTexels(texel, px & kTexelFraction, pz & kTexelFraction);
    } else {
      lanes = texelLanes(*texel);
    }
    // Brighter where the ground falls away toward +x and +z.
    int32_t slope = (ray.ground - heights.at(px + kFixedOne, pz + kFixedOne)) >> 1;
    return shadeTexel(lanes, slope);
  }

 private:
  // The one-span cache of the fill lookups, copied after each change to it.
  void copySpan() {
    spanRow_ = *fills_.row;
    spanStart_ = *fills_.start;
    spanEnd_ = *fills_.end;
  }

  void lookUpSurface(Fixed px, Fixed pz) {
    int32_t cachedSpan = px >> 11;
    int32_t fill = 0;
    int32_t row = pz >> kFixedShift;
    if (static_cast<uint32_t>(px) >= mapWidth_ || static_cast<uint32_t>(pz) >= mapHeight_) {
      // Off the map (x or z negative or 512.0 and beyond, for the loaded
      // 512 x 512 course) the ground is fill 0's. The cache would still
      // describe an inner span: forget it so that the next inner sample
      // looks its surface up again.
      forgetSpan(fills_);
      copySpan();
    } else if (row < kRememberedRows && cachedSpan >= rowSpans_[row].start && cachedSpan < rowSpans_[row].end) {
      // The row's last span: the column before most likely crossed it here too.
      spanRow_ = row;
      spanStart_ = rowSpans_[row].start;
      spanEnd_ = rowSpans_[row].end;
      fill = rowSpans_[row].fill;
    } else {
      fill = ground_.fillIndexAt(px, pz, fills_.cursors, *fills_.row, *fills_.start, *fills_.end, *fills_.fill);
      copySpan();
      if (row < kRememberedRows) rowSpans_[row] = {spanStart_, spanEnd_, fill};
    }
    // Neighbouring fills are often of one kind (and so one texture).
    int32_t fillKind = fillKinds_[fill];
    if (fillKind != kind_) {
      kind_ = fillKind;
      texels_ = textures_.of(kind_);
      edgeKind_ = edges_ && (kind_ == kSurfaceWater || kind_ == kSurfaceSand);
    }
  }

  const VpolyTerrain& ground_;
  const FillState fills_;
  const int32_t* fillKinds_;
  TextureCopies& textures_;
  const HazardEdges* edges_;  // null: the plain view
  Fixed eyeY_;                // the camera's height
  uint32_t mapWidth_ = 0;
  uint32_t mapHeight_ = 0;
  int32_t spanRow_ = 0;
  int32_t spanStart_ = 0;
  int32_t spanEnd_ = 0;
  // The last span looked up in each map row (the fill is the same all along
  // it): the next column's ray crosses the rows at much the same places.
  RowSpan rowSpans_[kRememberedRows];
  // The kind of the last surface looked up and its texture, and whether
  // the hazard edges draw that kind.
  int32_t kind_ = 0;
  const int32_t* texels_ = nullptr;
  bool edgeKind_ = false;
};

// Marches one column's ray near to far, filling the column's rows from the
// bottom up (pixel i at column[i * stride]) down to row top, with the
// bounds of highestAhead. Every landing (a sample or a step backed off) is
// followed by one step that keeps its length even when clear; the clear
// steps after that double up to the longest. Which kind a step is follows
// from where in the code it is taken, so the march needs no flag for it.
inline void marchColumn(ColumnRay& ray, const MarchHeights& heights, const Fixed highest[kStretches],
                        const Fixed highestHere[kStretches], GroundSampler& sampler, int32_t* column,
                        int32_t stride, int32_t top) {
  for (;;) {
    // Clear of the ground: stride out.
    for (;;) {
      ray.stepAhead();
      int32_t stretch = minOf(ray.reach >> kStretchShift, kStretches - 1);
      // At or above the highest ground of its stretch the ray is clear
      // without a look at the ground under it (the ground is read only
      // once a step lands).
      if (ray.height < highestHere[stretch]) {
        ray.ground = heights.at(ray.x, ray.z);
        if (ray.belowGround()) break;
      }
      // A ray that no longer falls and is above the highest ground still
      // ahead of it can never land again: the rest of its column is sky.
      if (ray.rise >= 0 && ray.height >= highest[stretch]) return;
      ray.lengthen();
      if (ray.pastTheEnd()) return;
    }
    // Landed: sample or back off, for as long as the steps keep landing.
    for (;;) {
      if (ray.tooDeep()) {
        ray.backOff();
      } else {
        int32_t colour = sampler.colourAt(ray, heights);
        ray.fillRows((colour & 0xFFFFFF) | (ray.depthByte() << 24), column, stride, top);
      }
      if (ray.pastTheEnd()) return;
      ray.advance(heights);
      if (ray.belowGround()) continue;
      // The one clear step after a landing.
      if (ray.pastTheEnd()) return;
      break;
    }
  }
}


// What every column of one drawing shares.
struct MarchFrame {
  MarchHeights heights;
  const GroundBlocks* blocks;
  Fixed camX, camY, camZ;
  Fixed cosH, sinH;
  int32_t centre, horizon;
  int32_t top, bottom;
  int32_t stride;
  int32_t* out;
  bool kept;  // the view keeps its image: rows above the last drawing's terrain are sky already
  int16_t* columnTop;
  int16_t* skyFrom;
  int16_t* skyTo;
};

// Columns that share one reckoning of the bounds of the ground ahead.
constexpr int32_t kBoundColumns = 8;

// Columns from to to - 1 of the drawing, each marched near to far; notes
// each column's top and the sky rows it still needs.
void marchColumns(const MarchFrame& frame, GroundSampler& sampler, int32_t from, int32_t to) {
  // Locals, not fields: every pixel store could otherwise change them, as
  // far as the compiler knows, and they would be read again at each step.
  const MarchHeights heights = frame.heights;
  const Fixed camX = frame.camX;
  const Fixed camY = frame.camY;
  const Fixed camZ = frame.camZ;
  const Fixed cosH = frame.cosH;
  const Fixed sinH = frame.sinH;
  const int32_t t = frame.top;
  const int32_t b = frame.bottom;
  const int32_t stride = frame.stride;
  int32_t* out = frame.out;
  // The bounds of the ground ahead, shared by kBoundColumns columns.
  Fixed highest[kStretches];
  Fixed highestHere[kStretches];
  int32_t boundsTo = from;
  for (int32_t c = from; c < to; ++c) {
    int32_t lim = maxOf(frame.columnTop[c], t);
    int32_t i = b;  // the highest row written so far; b while none
    if (lim - 2 < b) {
      ColumnRay ray = ColumnRay::start(camX, camY, camZ, cosH, sinH, c, frame.centre, frame.horizon, b);
      if (c >= boundsTo) {
        boundsTo = minOf(c + kBoundColumns, to);
        ColumnRay last = ColumnRay::start(camX, camY, camZ, cosH, sinH, boundsTo - 1, frame.centre, frame.horizon, b);
        highestAhead(*frame.blocks, camX, camZ, ray.stepX, ray.stepZ, last.stepX, last.stepZ, highest, highestHere);
      }
      marchColumn(ray, heights, highest, highestHere, sampler, out + c, stride, t);
      i = ray.row;
    }
    if (t == 0) frame.columnTop[c] = static_cast<int16_t>(i);
    frame.skyFrom[c] = static_cast<int16_t>(frame.kept ? lim : t);
    frame.skyTo[c] = static_cast<int16_t>(i);
  }
}

// The columns a drawing needs before the worker takes half of them.
constexpr int32_t kWorkerColumns = 64;

// The right half of a drawing's columns, as the worker marches it.
struct RightHalf {
  const MarchFrame* frame;
  VpolyTerrain* ground;
  FillState fills;
  TextureCopies* textures;
  const HazardEdges* edges;
  int32_t from, to;

  static void march(void* half) {
    RightHalf& h = *static_cast<RightHalf*>(half);
    GroundSampler sampler(*h.ground, h.fills, *h.textures, h.edges, h.frame->camY);
    marchColumns(*h.frame, sampler, h.from, h.to);
  }
};

}  // namespace

#if TOLVANE_MARCH_WORKER
// A thread started by a view's first drawing on two threads and woken for
// each drawing after it (never started per frame): it runs one job while
// the game thread marches the other half, and is joined when the view goes.
class MarchWorker {
 public:
  MarchWorker() : thread_([this] { run(); }) {}
  ~MarchWorker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  MarchWorker(const MarchWorker&) = delete;
  MarchWorker& operator=(const MarchWorker&) = delete;

  // Called by the game thread: job(argument) starts on the worker.
  void start(void (*job)(void*), void* argument) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = job;
      argument_ = argument;
      pending_ = true;
    }
    wake_.notify_one();
  }
  // Called by the game thread: returns once the job has run.
  void finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !pending_; });
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return pending_ || quit_; });
      if (!pending_) return;
      lock.unlock();
      job_(argument_);
      lock.lock();
      pending_ = false;
      done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  void (*job_)(void*) = nullptr;
  void* argument_ = nullptr;
  bool pending_ = false;
  bool quit_ = false;
  std::thread thread_;  // last: it starts once the fields it uses are made
};
#else
class MarchWorker {};
#endif

std::atomic<int32_t> Vterrain::marchThreadsAllowed{2};

int32_t Vterrain::defaultMarchThreads() {
#if TOLVANE_MARCH_WORKER
  static const int32_t cores = std::thread::hardware_concurrency() >= 2 ? 2 : 1;
  return minOf(cores, marchThreadsAllowed.load(std::memory_order_relaxed));
#else
  return 1;
#endif
}

Vterrain::~Vterrain() = default;

Vterrain::Vterrain(int32_t w, int32_t h, bool keepFrameBuffer) : marchThreads(defaultMarchThreads()) {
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

void Vterrain::refresh() {
  if (!terrainDirty || frameBuffer.empty()) return;
  terrainDirty = false;
  drawTerrain(frameBuffer, width, height, 0, 0, width, height);
}

void Vterrain::setEyeHeight(Fixed h) {
  if (!terrain) return;
  setWorldPosition(worldX, terrain->heightAt(worldX, worldZ) + h, worldZ);
}

Fixed Vterrain::keepAboveGround() {
  assert(terrain);
  Fixed g = terrain->heightAt(worldX, worldZ);
  if (worldY < g + kLowestEye) worldY = g + kLowestEye;
  return g;
}

void Vterrain::placeOnGround(Fixed px, Fixed h, Fixed pz) {
  assert(terrain);
  setWorldPosition(px, terrain->heightAt(px, pz) + h, pz);
}

void Vterrain::setHeading(int32_t angle) {
  int32_t a = angle & kAngleMask;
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
  int32_t screenX = static_cast<int32_t>((static_cast<int64_t>(width) << 14) + ((lateral * q) >> kFixedShift));
  int32_t screenY = static_cast<int32_t>((static_cast<int64_t>(horizon) << kFixedShift) - ((dy * q) >> kFixedShift));
  int32_t screenScale = static_cast<int32_t>((sprite->scale * q) >> kFixedShift);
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
        c |= ((a + (((b - a) * w) >> kFixedShift)) & 0xFF) << shift;
      }
    }
    sky[y] = c;
  }
  for (int32_t y = maxOf(n, 0); y < height; ++y) sky[y] = bottomColour;
  columnTop = ShortArray(width);
  skyFrom = ShortArray(width);
  skyTo = ShortArray(width);
#if TOLVANE_MARCH_WORKER
  // Here rather than at the first wide drawing, which may come in a
  // steady frame: a frame allocates nothing.
  if (marchThreads > 1 && !worker) worker = std::make_unique<MarchWorker>();
#endif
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
    int32_t depthByte = child->depth >> kFixedShift;
    if (cl < cr) {
      child->hiddenPixels = library->drawImage(child->imageIndex, pixels, stride, bufferHeight, cl, ct, cr, cb,
                                               child->drawX, child->drawY, child->drawScale, depthByte, child->opacity);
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
    picture->drawShadow(pixels, stride, bufferHeight, sl, st, cr, cb, child->drawX - m * kFixedOne, y << kFixedShift,
                        child->drawScale, depthByte + 1, kShadowStrength);
  }
}

void Vterrain::draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t, int32_t r,
                    int32_t b) {
  if (!frameBuffer.empty()) {
    if (terrainDirty) {
      // A drawing that stops short of the right or bottom edge leaves the
      // rest of the kept image old, so the next drawing redraws again.
      terrainDirty = r != width || b != height;
      // The kept image's own row length, which is the target's in the game
      // (the view covers the screen from its top-left corner).
      drawTerrain(frameBuffer, width, height, l, t, r, b);
      if (scenery) scenery->draw(*this, frameBuffer, width, l, t, r, b);
    }
    Viewport::draw(pixels, stride, bufferHeight, l, t, r, b);
  } else {
    drawTerrain(pixels, stride, bufferHeight, l, t, r, b);
    if (scenery) scenery->draw(*this, pixels, stride, l, t, r, b);
  }
  drawSprites(pixels, stride, bufferHeight, l, t, r, b);
}

void Vterrain::drawTerrain(const IntArray& pixels, int32_t stride, int32_t, int32_t l, int32_t t, int32_t r,
                           int32_t b) {
  assert(terrain && columnTop.length >= r && skyFrom.length >= r && skyTo.length >= r && sky.length >= b);
  assert(l >= 0 && t >= 0 && l <= r && t <= b && (b - 1) * stride + r <= pixels.length);
  VpolyTerrain& ground = *terrain;
  GroundBlocks blocks;
  findGroundBlocks(ground, blocks);
  markSlopingCells(ground, slopingCells);
  const MarchFrame frame{{ground.heights.data, slopingCells.data, ground.outsideHeight},
                         &blocks,
                         worldX,
                         worldY,
                         worldZ,
                         headingCos,
                         headingSin,
                         stride / 2,
                         horizon,
                         t,
                         b,
                         stride,
                         pixels.data,
                         !frameBuffer.empty(),
                         columnTop.data,
                         skyFrom.data,
                         skyTo.data};
  TextureCopies textures(groundTextures.get(), wrappedTextures);
  // The columns are marched in two halves. The left half looks its fills up
  // with the terrain's own row cursors and span cache, the right half with
  // copies of the cursors as the drawing found them: where two crossings of
  // one polygon row overlap, the fill a lookup finds depends on where the
  // row's cursor stands, so the right half gives the same pixels whether
  // the worker or this thread marches it, and in either order.
  FillState own{ground.rowCursor.data, &ground.cachedRow, &ground.cachedSpanStart, &ground.cachedSpanEnd,
                &ground.cachedFill};
  if (workerCursors.length != ground.rowCursor.length) workerCursors = IntArray(ground.rowCursor.length);
  std::copy_n(ground.rowCursor.data, ground.rowCursor.length, workerCursors.data);
  int32_t copiedSpan[4] = {};
  FillState copied{workerCursors.data, &copiedSpan[0], &copiedSpan[1], &copiedSpan[2], &copiedSpan[3]};
  const int32_t middle = l + (r - l) / 2;
  const HazardEdges* edges = hazardEdges.get();
  if (edges) textures.makeEdges(*edges);
  RightHalf half{&frame, &ground, copied, &textures, edges, middle, r};
  // The worker's samplers only read the texture copies: all are made first
  // (a damaged course naming a kind beyond those kept is drawn here alone).
  bool onWorker = TOLVANE_MARCH_WORKER && marchThreads > 1 && r - l >= kWorkerColumns &&
                  textures.makeAll(ground.textureIndex.data, ground.textureIndex.length);
#if TOLVANE_MARCH_WORKER
  if (onWorker) {
    if (!worker) worker = std::make_unique<MarchWorker>();
    worker->start(&RightHalf::march, &half);
  }
#endif
  {
    GroundSampler sampler(ground, own, textures, edges, worldY);
    marchColumns(frame, sampler, l, middle);
  }
#if TOLVANE_MARCH_WORKER
  if (onWorker) worker->finish();
#endif
  if (!onWorker) RightHalf::march(&half);
  drawSky(pixels.data, stride, l, r);
}

void Vterrain::drawSky(int32_t* out, int32_t stride, int32_t l, int32_t r) {
  if (l >= r) return;
  const int32_t* skyRows = sky.data;
  // The rows that are sky in every column are written a row at a time:
  // down a column, each pixel is a cache line of its own, and from the tee
  // most of the screen's top half is open sky.
  int32_t sharedFrom = INT32_MIN;
  int32_t sharedTo = INT32_MAX;
  for (int32_t c = l; c < r; ++c) {
    sharedFrom = maxOf(sharedFrom, skyFrom[c]);
    sharedTo = minOf(sharedTo, skyTo[c]);
  }
  if (sharedFrom >= sharedTo) {
    sharedFrom = INT32_MAX;
    sharedTo = INT32_MAX;
  }
  for (int32_t y = sharedFrom; y < sharedTo; ++y) std::fill_n(out + y * stride + l, r - l, skyRows[y]);
  // What is left in each column: above the shared rows and below them.
  for (int32_t c = l; c < r; ++c) {
    int32_t from = skyFrom[c];
    int32_t to = skyTo[c];
    for (int32_t y = minOf(to, sharedFrom) - 1; y >= from; --y) out[y * stride + c] = skyRows[y];
    for (int32_t y = to - 1; y >= maxOf(from, sharedTo); --y) out[y * stride + c] = skyRows[y];
  }
}
