// plain_column_renderer.h -- the yardstick for the course view: a plain bilinear column renderer in floating point.
#pragma once

#include <cstdint>
#include <vector>

#include "course/vpolyterrain.h"
#include "course/vterrain.h"

namespace bench {

// What a straightforward height-map renderer does with the same course:
// one ray per screen column, its distance growing by 1 % a step from 9 to
// 511 units, the height blended bilinearly from the height map and the
// colour bilinearly from a colour map, a y-buffer per column, the sky
// above. No fixed point, no tricks: the figure our own redraw is held to.
class PlainColumnRenderer {
 public:
  // The colour map is the ground as the overhead map draws it at two
  // texels a unit: each surface's texture, shaded by the slope.
  explicit PlainColumnRenderer(VpolyTerrain& course)
      : heights_(kHeightMapCells), colours_(static_cast<size_t>(kColourSide) * kColourSide) {
    for (int32_t k = 0; k < kHeightMapCells; ++k) heights_[k] = course.heights[k] / 8.0f;
    for (int32_t tz = 0; tz < kColourSide; ++tz) {
      for (int32_t tx = 0; tx < kColourSide; ++tx) {
        Fixed x = tx << 14;
        Fixed z = tz << 14;
        int32_t kind = course.surfaceAt(x, z);
        Ref<Vpicture> texture = course.textureLibrary ? course.textureLibrary->getDecodedImage(kind) : nullptr;
        int32_t texel = 0x808080;
        if (texture && texture->pixels.length >= 32 * 32) texel = texture->pixels[(tz & 31) * 32 + (tx & 31)];
        int32_t slope = (course.heightAt(x, z) - course.heightAt(x + kFixedOne, z + kFixedOne)) >> 1;
        colours_[static_cast<size_t>(tz) * kColourSide + tx] = static_cast<uint32_t>(course.shade(texel, slope));
      }
    }
  }

  // The view's camera, horizon and size; out has w x h pixels.
  void render(const Vterrain& view, int32_t* out, int32_t w, int32_t h, const int32_t* skyRows) {
    const float camX = view.worldX / 32768.0f;
    const float camY = view.worldY / 32768.0f;
    const float camZ = view.worldZ / 32768.0f;
    const float cosH = view.headingCos / 32768.0f;
    const float sinH = view.headingSin / 32768.0f;
    const float horizon = static_cast<float>(view.horizon);
    // The distances of the steps and the screen scale at each, the same for every column.
    steps_.clear();
    for (float d = 9.0f; d < 511.0f; d *= 1.01f) steps_.push_back({d, 512.0f / d});
    for (int32_t c = 0; c < w; ++c) {
      float across = (c - w / 2) / 512.0f;
      float dirX = sinH + across * cosH;
      float dirZ = -cosH + across * sinH;
      int32_t lowest = h;  // the y-buffer: rows from here down are drawn
      for (const Step& step : steps_) {
        float x = camX + step.distance * dirX;
        float z = camZ + step.distance * dirZ;
        float ground = heightAt(x, z);
        int32_t y = static_cast<int32_t>(horizon - (ground - camY) * step.scale);
        if (y >= lowest) continue;
        uint32_t colour = colourAt(x, z) | (static_cast<uint32_t>(step.distance * 0.5f) << 24);
        int32_t from = y > 0 ? y : 0;
        for (int32_t row = from; row < lowest; ++row) out[row * w + c] = static_cast<int32_t>(colour);
        lowest = from;
        if (lowest == 0) break;
      }
      for (int32_t row = 0; row < lowest; ++row) out[row * w + c] = skyRows[row];
    }
  }

 private:
  static constexpr int32_t kColourSide = 1024;
  struct Step {
    float distance;
    float scale;
  };

  // Cells are two units wide; off the map the height of its corner cell.
  float heightAt(float x, float z) const {
    float cx = x * 0.5f;
    float cz = z * 0.5f;
    int32_t ix = static_cast<int32_t>(cx);
    int32_t iz = static_cast<int32_t>(cz);
    if (cx < 0 || cz < 0 || ix > kHeightMapSide - 2 || iz > kHeightMapSide - 2) return heights_[0];
    float fx = cx - ix;
    float fz = cz - iz;
    const float* cell = &heights_[static_cast<size_t>(iz) * kHeightMapSide + ix];
    float top = cell[0] + (cell[1] - cell[0]) * fx;
    float bottom = cell[kHeightMapSide] + (cell[kHeightMapSide + 1] - cell[kHeightMapSide]) * fx;
    return top + (bottom - top) * fz;
  }

  // Two texels a unit, blended bilinearly with 8-bit weights, red and blue
  // in one word and green in another; off the map the corner texel.
  uint32_t colourAt(float x, float z) const {
    float tx = x * 2.0f;
    float tz = z * 2.0f;
    int32_t ix = static_cast<int32_t>(tx);
    int32_t iz = static_cast<int32_t>(tz);
    if (tx < 0 || tz < 0 || ix > kColourSide - 2 || iz > kColourSide - 2) return colours_[0];
    uint32_t wx = static_cast<uint32_t>((tx - ix) * 256.0f);
    uint32_t wz = static_cast<uint32_t>((tz - iz) * 256.0f);
    const uint32_t* t = &colours_[static_cast<size_t>(iz) * kColourSide + ix];
    auto blend = [](uint32_t a, uint32_t b, uint32_t w) {
      uint32_t rb = ((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8;
      uint32_t g = ((a & 0xFF00) * (256 - w) + (b & 0xFF00) * w) >> 8;
      return (rb & 0xFF00FF) | (g & 0xFF00);
    };
    return blend(blend(t[0], t[1], wx), blend(t[kColourSide], t[kColourSide + 1], wx), wz);
  }

  std::vector<Step> steps_;
  std::vector<float> heights_;
  std::vector<uint32_t> colours_;
};

}  // namespace bench
