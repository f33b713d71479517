// draw_sample.cpp -- draws the source pictures of the sample image library (a pin flag, a ball, a badge) and their manifest.
//
//   draw_sample OUT_DIR
//
// Writes flag.png, ball.png, badge.png and sample.txt (the manifest make_ilib
// reads) into OUT_DIR. Edges are supersampled, so the pictures use every
// coverage level; the shaded ball has more colours than the colour cache holds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "ilib/png_image.h"

namespace {

constexpr int kSupersample = 4;  // 4 x 4 samples a pixel: 17 steps of coverage

struct Colour {
  double r, g, b;
};

// A picture painted by a function of the pixel position that says whether a
// point is inside and which colour it has there.
RgbaImage paint(int width, int height, const std::function<bool(double, double, Colour&)>& shape) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.argb.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int inside = 0;
      Colour sum{0, 0, 0};
      for (int sy = 0; sy < kSupersample; ++sy) {
        for (int sx = 0; sx < kSupersample; ++sx) {
          Colour c{};
          if (shape(x + (sx + 0.5) / kSupersample, y + (sy + 0.5) / kSupersample, c)) {
            ++inside;
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
          }
        }
      }
      uint32_t argb = 0;
      if (inside > 0) {
        auto channel = [&](double v) {
          return static_cast<uint32_t>(std::clamp(std::lround(v / inside), 0L, 255L));
        };
        uint32_t alpha = static_cast<uint32_t>(std::lround(255.0 * inside / (kSupersample * kSupersample)));
        argb = (alpha << 24) | (channel(sum.r) << 16) | (channel(sum.g) << 8) | channel(sum.b);
      }
      image.argb[static_cast<size_t>(y) * width + x] = argb;
    }
  }
  return image;
}

// A white pole with a red pennant waving from its top.
RgbaImage flag() {
  return paint(20, 28, [](double x, double y, Colour& c) {
    if (x >= 1.0 && x < 3.0 && y >= 1.0) {
      double shade = x < 2.0 ? 250 : 190;
      c = {shade, shade, shade};
      return true;
    }
    double wave = 1.2 * std::sin((x - 3.0) / 16.0 * 6.2832);
    double top = 1.5 + (x - 3.0) * 0.25 + wave;
    double bottom = 11.5 - (x - 3.0) * 0.25 + wave;
    if (x >= 3.0 && x < 19.0 && y >= top && y < bottom) {
      double light = 0.75 + 0.25 * std::cos((x - 3.0) / 16.0 * 6.2832);
      c = {230 * light, 30 * light, 40 * light};
      return true;
    }
    return false;
  });
}

// A golf ball lit from the top left: a smooth shading of many colours.
RgbaImage ball() {
  return paint(16, 16, [](double x, double y, Colour& c) {
    double dx = (x - 8.0) / 7.0, dy = (y - 8.0) / 7.0;
    double d2 = dx * dx + dy * dy;
    if (d2 > 1.0) return false;
    double dz = std::sqrt(1.0 - d2);
    double light = std::max(0.0, (-0.5 * dx - 0.6 * dy + 0.62 * dz));
    double v = 120 + 135 * light;
    c = {v, v, v * 0.92 + 20};
    return true;
  });
}

// A rounded badge with a diagonal sky-to-grass gradient, stored as a JPEG.
RgbaImage badge() {
  return paint(40, 24, [](double x, double y, Colour& c) {
    const double radius = 6.0;
    double cx = std::clamp(x, radius, 40.0 - radius), cy = std::clamp(y, radius, 24.0 - radius);
    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) return false;
    double t = (x / 40.0 + y / 24.0) / 2.0;
    c = {40 + 60 * t, 120 + 100 * (1 - t), 220 * (1 - t) + 40 * t};
    if (y > 15.0 && y < 18.0) c = {250, 240, 200};
    return true;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_sample OUT_DIR\n");
    return 1;
  }
  const std::string folder = std::string(argv[1]) + "/";
  std::string error;
  if (!writePng(folder + "flag.png", flag(), error) || !writePng(folder + "ball.png", ball(), error) ||
      !writePng(folder + "badge.png", badge(), error)) {
    std::fprintf(stderr, "draw_sample: %s\n", error.c_str());
    return 1;
  }
  std::ofstream manifest(folder + "sample.txt");
  manifest << "# The sample image library: image 0 the pin flag (anchored at the foot of its\n"
              "# pole), 1 the ball (at its centre), 2 the badge, a JPEG image (at its centre).\n"
              "flag.png 2 27\n"
              "ball.png 8 8\n"
              "badge.png 20 12 jpeg\n";
  if (!manifest.flush()) {
    std::fprintf(stderr, "draw_sample: %ssample.txt cannot be written\n", folder.c_str());
    return 1;
  }
  return 0;
}
