// terrain_reference.h -- the course view's march written out plainly, step by step, to check the drawing against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "course/vpolyterrain.h"
#include "course/vterrain.h"
#include "engine/vpicture.h"

namespace terrain_reference {

// The march exactly as the course view's drawing is defined, written out
// plainly, one step of the definition per line: the view's own drawing
// (which packs the blends and skips repeated texture fetches) must give the
// same pixels, depth bytes and columnTop.
inline void referenceTerrain(Vterrain& view, IntArray& pixels, int32_t stride, int32_t left, int32_t top, int32_t right,
                      int32_t bottom, std::vector<int16_t>& columnTop) {
  VpolyTerrain& terrain = *view.terrain;
  // Weight w has 15 fraction bits: 0 returns a exactly, and 0x4000 between 0 and 255 gives 127, as
  // the shift rounds down.
  auto blend = [](int32_t a, int32_t b, int32_t w) {
    int32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      int32_t ca = (a >> shift) & 0xFF;
      int32_t cb = (b >> shift) & 0xFF;
      out |= ((ca + (((cb - ca) * w) >> 15)) & 0xFF) << shift;
    }
    return out;
  };
  const Fixed cosH = view.headingCos;
  const Fixed sinH = view.headingSin;
  terrain.cachedRow = -1;
  // A start above any X >> 11 makes the first lookup miss, even where Z >> 15 is -1.
  terrain.cachedSpanStart = 0x7FFFFFFF;
  terrain.cachedSpanEnd = 0;
  Ref<Vpicture> texture;
  int32_t kind = 0;
  for (int32_t c = left; c < right; ++c) {
    int32_t lim = std::max<int32_t>(columnTop[static_cast<size_t>(c)], top);
    int32_t p = bottom * stride + c;
    int32_t i = bottom;
    if (lim - 2 < bottom) {
      int32_t a = (c - stride / 2) * 4;
      // With cosH 0x8000 and sinH 0, the middle column gets C = 0 and B = -2048, a sixteenth of a
      // map pixel per step.
      int32_t C = ((a * cosH) >> 15) - ((-sinH) >> 4);
      int32_t B = ((a * sinH) >> 15) + ((-cosH) >> 4);
      int32_t E = (view.horizon - bottom) * 4;
      int32_t F = 4, I = 576, J = 1, K = 144;
      bool accelerate = true;
      int32_t X = view.worldX + 144 * C, Z = view.worldZ + 144 * B, R = view.worldY + 144 * E;
      do {
        X += C, Z += B, R += E;
        int32_t H = terrain.heightAt(X, Z);
        if (H - R <= 0) {
          if (accelerate && J < 32) {
            I += F, C *= 2, B *= 2, E *= 2, F *= 2, J *= 2;
          } else {
            accelerate = true, I += F;
          }
        } else {
          accelerate = false;
          // A long stride that lands more than one row deep is taken back and retried at half
          // length: with J = 8, K ends 4 lower. The divisions are exact because C, B, E and F are
          // multiples of J.
          if (J > 1 && H - R > I) {
            X -= C, Z -= B, R -= E, K -= J;
            C /= 2, B /= 2, E /= 2, F /= 2, J /= 2;
          } else {
            bool cached = terrain.cachedRow == (Z >> 15) && terrain.cachedSpanStart <= (X >> 11) &&
                          (X >> 11) < terrain.cachedSpanEnd;
            if (!cached || !texture) {
              int32_t fill = 0;
              if (static_cast<uint32_t>(X) > 0xFFFFFF || static_cast<uint32_t>(Z) > 0xFFFFFF) {
                // Texture and kind now belong to fill 0, so the span of the last lookup must go;
                // otherwise a ray coming back into it would keep the wrong texture.
                terrain.cachedRow = -1;
                terrain.cachedSpanStart = 0x7FFFFFFF;
                terrain.cachedSpanEnd = 0;
              } else {
                fill = terrain.fillIndexAt(X, Z);
              }
              kind = terrain.textureIndex[fill];
              texture = view.groundTextures->getDecodedImage(kind);
            }
            const IntArray& t = texture->pixels;
            int32_t u = (X >> 14) & 31, v = (Z >> 14) & 31;
            int32_t S = t[v * 32 + u];
            if (B < 0x8000 && kind != 4) {
              int32_t R1 = t[v * 32 + ((u + 1) & 31)];
              int32_t U = t[((v + 1) & 31) * 32 + u];
              int32_t V = t[((v + 1) & 31) * 32 + ((u + 1) & 31)];
              // The 14 fraction bits of a texel become a 15-bit weight: X = 0x6000 is texel 1 with
              // weight 0x4000, halfway to texel 2.
              int32_t wx = (X & 0x3FFF) << 1, wz = (Z & 0x3FFF) << 1;
              S = blend(S, R1, wx);
              U = blend(U, V, wx);
              S = blend(S, U, wz);
            }
            int32_t s = (H - terrain.heightAt(X + 0x8000, Z + 0x8000)) >> 1;
            if (s != 0) S = terrain.shade(S, s);
            // K is below 8176 here, so K >> 5 is at most 255 and fits the top byte.
            int32_t value = (S & 0xFFFFFF) | ((K >> 5) << 24);
            do {
              p -= stride;
              if (p < top * stride) {
                // The column is full. K only grows after this break, so the outer loop ends as
                // well.
                K = 8176;
                break;
              }
              R += I;
              E += F;
              pixels[p] = value;
              i -= 1;
            } while (H > R);
            I += F;
          }
        }
        K += J;
      } while (K < 8176);
    }
    if (top == 0) columnTop[static_cast<size_t>(c)] = static_cast<int16_t>(i);
    // Sky starts above i, the last row drawn, or above bottom if the march drew nothing.
    int32_t s0 = view.frameBuffer.empty() ? top : lim;
    for (int32_t y = i - 1; y >= s0; --y) pixels[y * stride + c] = view.sky[y];
  }
}

}  // namespace terrain_reference
