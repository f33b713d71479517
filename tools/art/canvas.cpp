// canvas.cpp -- a Cairo drawing surface for one picture, and its export as the image library will hold it.
#include "canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The image library keeps coverage in 8 levels (0 transparent, 7 opaque).
constexpr int kCoverageLevels = 7;

// Rows are stepped by Cairo's stride in bytes, which may be more than 4 * width. There is no range
// check on y. Callers flush the surface before reading, and mark it dirty after writing through
// the pointer.
uint32_t* row(const Canvas& canvas, int y) {
  unsigned char* data = cairo_image_surface_get_data(canvas.surface);
  return reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(canvas.surface));
}

// A 5-bit channel as the game's decoder shows it: the low 3 bits are 0. The
// library writer rounds to the nearest 5-bit value, which gives it back.
int expand5(int c5) { return c5 << 3; }

}  // namespace

// Ends the whole process with status 1, so callers need no path for carrying on after an error.
void fail(const std::string& message) {
  std::fprintf(stderr, "drawart: %s\n", message.c_str());
  std::exit(1);
}

// The caller owns the result and releases it with freeCanvas. Cairo reports failure through the
// surface's status, not a null pointer. A new image surface starts fully transparent, which crop
// relies on to find the drawn part.
Canvas makeCanvas(int width, int height) {
  Canvas canvas;
  canvas.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(canvas.surface) != CAIRO_STATUS_SUCCESS) fail("cannot create a canvas");
  canvas.cr = cairo_create(canvas.surface);
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

// Resetting the struct makes a second call harmless, but a copy of the Canvas shares the same
// pointers and is left dangling.
void freeCanvas(Canvas& canvas) {
  if (canvas.cr) cairo_destroy(canvas.cr);
  if (canvas.surface) cairo_surface_destroy(canvas.surface);
  canvas = Canvas{};
}

uint32_t pixelAt(const Canvas& canvas, int x, int y) {
  cairo_surface_flush(canvas.surface);
  return row(canvas, y)[x];
}

// Cairo stores colour multiplied by alpha, so the straight channels are scaled first, rounding
// down: 200 at alpha 128 is stored as 100. x and y must lie on the canvas.
void setPixel(Canvas& canvas, int x, int y, uint32_t argb) {
  cairo_surface_flush(canvas.surface);
  uint32_t a = argb >> 24;
  uint32_t r = ((argb >> 16) & 0xFF) * a / 255;
  uint32_t g = ((argb >> 8) & 0xFF) * a / 255;
  uint32_t b = (argb & 0xFF) * a / 255;
  row(canvas, y)[x] = (a << 24) | (r << 16) | (g << 8) | b;
  cairo_surface_mark_dirty(canvas.surface);
}

namespace {

Picture crop(Canvas& canvas, int originX, int originY, int margin, bool holdOrigin) {
  cairo_surface_flush(canvas.surface);
  // The box starts inside out, so the first covered pixel sets all four sides; x1 still at -1
  // afterwards means none was found.
  int x0 = canvas.width, y0 = canvas.height, x1 = -1, y1 = -1;
  if (holdOrigin) x0 = x1 = originX, y0 = y1 = originY;
  for (int y = 0; y < canvas.height; ++y) {
    const uint32_t* pixels = row(canvas, y);
    for (int x = 0; x < canvas.width; ++x) {
      if ((pixels[x] >> 24) == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) fail("a picture with nothing drawn in it");
  // Tested before the margin is added, because the margin alone can push the box to the border.
  bool touched = x0 == 0 || y0 == 0 || x1 == canvas.width - 1 || y1 == canvas.height - 1;
  x0 = std::max(0, x0 - margin);
  y0 = std::max(0, y0 - margin);
  x1 = std::min(canvas.width - 1, x1 + margin);
  y1 = std::min(canvas.height - 1, y1 + margin);
  Picture picture;
  picture.canvas = makeCanvas(x1 - x0 + 1, y1 - y0 + 1);
  // Shifts the source so that (x0, y0) lands on the new canvas's corner. The SOURCE operator
  // copies alpha as it is instead of blending.
  cairo_set_source_surface(picture.canvas.cr, canvas.surface, -x0, -y0);
  cairo_set_operator(picture.canvas.cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(picture.canvas.cr);
  cairo_surface_flush(picture.canvas.surface);
  // With ink from x 40 to 59, a margin of 2 and the origin at 50, x0 is 38 and the anchor 12. An
  // origin left of x0 gives a negative anchor.
  picture.anchorX = originX - x0;
  picture.anchorY = originY - y0;
  picture.touchedEdge = touched;
  return picture;
}

}  // namespace

Picture cropToContent(Canvas& canvas, int originX, int originY, int margin) {
  return crop(canvas, originX, originY, margin, true);
}

Picture cropToInk(Canvas& canvas, int originX, int originY) { return crop(canvas, originX, originY, 0, false); }

void quantiseToLibrary(Canvas& canvas) {
  cairo_surface_flush(canvas.surface);
  for (int y = 0; y < canvas.height; ++y) {
    uint32_t* pixels = row(canvas, y);
    for (int x = 0; x < canvas.width; ++x) {
      uint32_t p = pixels[x];
      int a = static_cast<int>(p >> 24);
      // Rounds to the nearest level: alpha 128 gives 4, and alpha 18 or less gives 0.
      int level = (a * kCoverageLevels + 127) / 255;
      if (level == 0) {
        // Clears the colour too, and keeps an alpha of 0 from reaching the division below.
        pixels[x] = 0;
        continue;
      }
      // Spreads the levels back over 0 to 255: level 4 becomes 146 and level 7 exactly 255.
      int qa = (level * 255 + kCoverageLevels / 2) / kCoverageLevels;
      uint32_t out = static_cast<uint32_t>(qa) << 24;
      for (int shift = 16; shift >= 0; shift -= 8) {
        // Un-premultiply, round to 5 bits, premultiply by the new coverage.
        int c = static_cast<int>((p >> shift) & 0xFF);
        // For channel 100 at alpha 128, straight is 199, c5 is 24, shown as 192, and stored at the
        // new alpha 146 as 109. Opaque white ends as 248, since the low 3 bits are dropped.
        int straight = std::min(255, (c * 255 + a / 2) / a);
        int c5 = (straight * 31 + 127) / 255;
        int shown = expand5(c5) * qa / 255;
        out |= static_cast<uint32_t>(shown) << shift;
      }
      pixels[x] = out;
    }
  }
  // Tells Cairo that the pixels were changed behind its back, so later drawing or saving uses the
  // new values.
  cairo_surface_mark_dirty(canvas.surface);
}

void savePng(const Canvas& canvas, const std::string& path) {
  cairo_surface_flush(canvas.surface);
  if (cairo_surface_write_to_png(canvas.surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    fail("cannot write " + path);
  }
}
