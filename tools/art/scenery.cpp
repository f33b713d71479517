// scenery.cpp -- the woods' trees at each of their drawn sizes, the far backdrop round the course and its clouds.
#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "params.h"

namespace {

Colour rgb(uint32_t v, double a = 1) {
  return Colour{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, a};
}

uint32_t hash(uint32_t x, uint32_t seed) {
  uint32_t h = x * 374761393u + seed * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
double unit(uint32_t h) { return (h & 0xFFFF) / 65535.0; }

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void trunk(cairo_t* cr, double footX, double footY, double halfWidth, double top) {
  cairo_pattern_t* bark = cairo_pattern_create_linear(footX - halfWidth, 0, footX + halfWidth, 0);
  cairo_pattern_add_color_stop_rgb(bark, 0, 0.50, 0.37, 0.26);
  cairo_pattern_add_color_stop_rgb(bark, 1, 0.24, 0.16, 0.10);
  cairo_set_source(cr, bark);
  cairo_move_to(cr, footX - halfWidth, footY);
  cairo_line_to(cr, footX - halfWidth * 0.6, top);
  cairo_line_to(cr, footX + halfWidth * 0.6, top);
  cairo_line_to(cr, footX + halfWidth, footY);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(bark);
}

// The panorama is one full turn of the course view: 2 pi x 512 columns.
constexpr int kTurnColumns = 3217;
constexpr int kBackdropRows = 64;
constexpr int kCloudRows = 56;

// A smooth profile that repeats every full turn: a few whole waves round it.
double wrappedProfile(double x, int columns, const double (*waves)[3], int count) {
  double t = x / columns * 2 * M_PI, y = 0;
  for (int i = 0; i < count; ++i) y += waves[i][1] * std::sin(waves[i][0] * t + waves[i][2]);
  return y;
}

// A ridge of the backdrop across the whole turn: its crest `height` rows
// above the bottom, raised by the waves, filled from the bottom with a
// gradient from top (gradientRows above the bottom) to bottom.
void fillRidge(cairo_t* cr, double bottom, double height, const double (*waves)[3], double gradientRows,
               const double (&top)[3], const double (&foot)[3]) {
  cairo_move_to(cr, -2, bottom);
  for (int x = -2; x <= kTurnColumns + 2; x += 2) {
    cairo_line_to(cr, x, bottom - height - wrappedProfile(x, kTurnColumns, waves, 4));
  }
  cairo_line_to(cr, kTurnColumns + 2, bottom);
  cairo_close_path(cr);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, bottom - gradientRows, 0, bottom);
  cairo_pattern_add_color_stop_rgb(shade, 0, top[0], top[1], top[2]);
  cairo_pattern_add_color_stop_rgb(shade, 1, foot[0], foot[1], foot[2]);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

}  // namespace

// Tiers of needles, widest at the bottom, each darker underneath and lit
// from the upper left; a short bare trunk under them.
Picture drawPine(int height) {
  const double h = height;
  const double width = h * 0.5;
  Canvas canvas = makeCanvas(static_cast<int>(width) + 8, height + 4);
  cairo_t* cr = canvas.cr;
  const double footX = canvas.width / 2.0, footY = height + 1;
  trunk(cr, footX, footY, std::max(0.7, h * 0.035), footY - h * 0.3);
  constexpr int kTiers = 5;
  const double crownBottom = footY - h * 0.12, crownTop = footY - h;
  for (int tier = 0; tier < kTiers; ++tier) {
    double f = static_cast<double>(tier) / kTiers;
    double base = crownBottom - (crownBottom - crownTop) * f * 0.82;
    double apex = crownTop + (crownBottom - crownTop) * (0.0 + f * 0.1) * (tier > 0);
    if (tier > 0) apex = base - (crownBottom - crownTop) * 0.42;
    if (tier == kTiers - 1) apex = crownTop;
    double half = width / 2 * (1.0 - f * 0.72);
    cairo_move_to(cr, footX - half, base);
    // A ragged lower edge: needles hang in points.
    constexpr int kPoints = 6;
    for (int p = 1; p <= kPoints; ++p) {
      double x = footX - half + 2 * half * p / kPoints;
      double dip = (p % 2 ? 0.06 : 0.0) * h;
      cairo_line_to(cr, x, base - dip);
    }
    cairo_line_to(cr, footX + half * 0.15, apex);
    cairo_line_to(cr, footX - half * 0.15, apex);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(footX - half, apex, footX + half, base);
    Colour lit = rgb(0x4f8a44), mid = rgb(0x2a5c30), dark = rgb(0x143820);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Needle dabs where there is room for them.
  if (height >= 40) {
    for (int i = 0; i < height * 2; ++i) {
      double y = crownTop + (crownBottom - crownTop) * (0.1 + 0.85 * unit(hash(i, 11)));
      double reach = width / 2 * (0.25 + 0.65 * (y - crownTop) / (crownBottom - crownTop));
      double x = footX + (unit(hash(i, 12)) * 2 - 1) * reach * 0.8;
      bool lit = x < footX - reach * 0.2;
      setColour(cr, lit ? rgb(0x6ea658, 0.7) : rgb(0x0f2a18, 0.6));
      ellipse(cr, x, y, h * 0.018 + 0.6, h * 0.010 + 0.5);
      cairo_fill(cr);
    }
  }
  Picture picture = cropToContent(canvas, static_cast<int>(footX), static_cast<int>(footY), 0);
  freeCanvas(canvas);
  return picture;
}

// A round crown of leafy clumps over a trunk that shows for a third of the
// height, lit from the upper left, the shade side darker and bluer.
Picture drawBroadleaf(int height) {
  const double h = height;
  const double width = h * 0.78;
  Canvas canvas = makeCanvas(static_cast<int>(width) + 8, height + 4);
  cairo_t* cr = canvas.cr;
  const double footX = canvas.width / 2.0, footY = height + 1;
  trunk(cr, footX, footY, std::max(0.8, h * 0.045), footY - h * 0.55);
  const double cy = footY - h * 0.62, ry = h * 0.36, rx = width / 2 - 1;
  struct Clump {
    double x, y, r;  // in crown radii from the crown's middle
  };
  const Clump clumps[] = {{-0.55, 0.25, 0.45}, {0.55, 0.25, 0.45}, {0.0, 0.35, 0.5}, {-0.35, -0.3, 0.5},
                          {0.35, -0.3, 0.5},   {0.0, -0.55, 0.45}, {0.0, 0.0, 0.6}};
  Colour lit = rgb(0x7fae4e), mid = rgb(0x4b7d30), dark = rgb(0x23461f);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Clump& c : clumps) {
      double x = footX + c.x * rx, y = cy + c.y * ry, r = c.r * ry;
      if (pass == 0) {
        setColour(cr, dark);
        ellipse(cr, x, y, r * rx / ry, r);
        cairo_fill(cr);
        continue;
      }
      cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.5, y - r * 0.5, r * 0.1, x, y, r);
      cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
      cairo_pattern_add_color_stop_rgb(g, 0.6, mid.r, mid.g, mid.b);
      cairo_pattern_add_color_stop_rgba(g, 1, mid.r, mid.g, mid.b, 0);
      cairo_set_source(cr, g);
      ellipse(cr, x - 0.5, y - 0.5, r * rx / ry - 1, r - 1);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
  }
  if (height >= 40) {
    for (int i = 0; i < height * 2; ++i) {
      double a = unit(hash(i, 21)) * 2 * M_PI, d = std::sqrt(unit(hash(i, 22))) * 0.9;
      double x = footX + std::cos(a) * d * rx, y = cy + std::sin(a) * d * ry;
      bool litSide = std::sin(a) + std::cos(a) < -0.3;
      setColour(cr, litSide ? rgb(0x9cc866, 0.6) : rgb(0x173a18, 0.55));
      ellipse(cr, x, y, h * 0.02 + 0.6, h * 0.016 + 0.5);
      cairo_fill(cr);
    }
  }
  Picture picture = cropToContent(canvas, static_cast<int>(footX), static_cast<int>(footY), 0);
  freeCanvas(canvas);
  return picture;
}

// Hazy blue-green hills with a darker tree line along them, in front a
// nearer band of woods; everything fades toward the sky's colour with
// distance. The bottom rows are solid, so the far ground meets them.
Picture drawBackdrop() {
  // The hills run a little past the right edge, so that the last column is
  // as solid as the first and the ends meet without a seam.
  Canvas canvas = makeCanvas(kTurnColumns, kBackdropRows);
  cairo_t* cr = canvas.cr;
  const double bottom = kBackdropRows;
  const double farWaves[][3] = {{3, 7, 0.4}, {7, 4, 1.9}, {13, 2.5, 0.2}, {29, 1.2, 2.5}};
  const double nearWaves[][3] = {{5, 4, 2.2}, {11, 3, 0.9}, {23, 1.5, 1.4}, {41, 0.8, 0.3}};
  // The far hills, then the nearer ridge, greener.
  fillRidge(cr, bottom, 34, farWaves, 50, {0.47, 0.64, 0.72}, {0.36, 0.55, 0.50});
  fillRidge(cr, bottom, 18, nearWaves, 26, {0.33, 0.52, 0.44}, {0.25, 0.42, 0.30});
  // The tree line: crowns along the ridge's foot, drawn again one turn to
  // either side where they cross an end, so the two ends meet.
  for (int i = 0; i < 900; ++i) {
    double x = unit(hash(i, 31)) * kTurnColumns;
    double r = 2.0 + unit(hash(i, 32)) * 3.5;
    double groundY = bottom - 5 - wrappedProfile(x, kTurnColumns, nearWaves, 4) * 0.25;
    bool pine = hash(i, 33) & 1;
    Colour c = mix(rgb(0x1f4a2c), rgb(0x3a6a44), unit(hash(i, 34)));
    for (int turn = -1; turn <= 1; ++turn) {
      double cx = x + turn * kTurnColumns;
      if (cx < -8 || cx > kTurnColumns + 8) continue;
      setColour(cr, c);
      if (pine) {
        cairo_move_to(cr, cx - r, groundY);
        cairo_line_to(cr, cx, groundY - r * 3.2);
        cairo_line_to(cr, cx + r, groundY);
        cairo_close_path(cr);
      } else {
        ellipse(cr, cx, groundY - r * 1.2, r * 1.1, r * 1.3);
      }
      cairo_fill(cr);
    }
  }
  // The woods' foot, solid down to the bottom.
  setColour(cr, rgb(0x244c2c));
  cairo_rectangle(cr, 0, bottom - 6, kTurnColumns, 6);
  cairo_fill(cr);
  return Picture{canvas, 0, kBackdropRows - 1};
}

// Soft fair-weather clouds: flat-bottomed heaps of puffs, white on top,
// greyer below; their coverage is partial at the rims, so the sky shows
// through.
Picture drawClouds() {
  const int columns = (kTurnColumns + 1) / 2;
  Canvas canvas = makeCanvas(columns, kCloudRows);
  cairo_t* cr = canvas.cr;
  constexpr int kClouds = 11;
  for (int i = 0; i < kClouds; ++i) {
    double x = (i + 0.3 * unit(hash(i, 41))) * columns / kClouds;
    // Low in the band: its upper third stays clear sky (on a 240 x 320
    // screen, the rows under the HUD's top lines).
    double base = kCloudRows - 4 - unit(hash(i, 42)) * 14;
    double length = 30 + unit(hash(i, 43)) * 60;
    int puffs = 4 + static_cast<int>(hash(i, 44) % 5);
    for (int turn = -1; turn <= 1; ++turn) {
      double cx = x + turn * columns;
      if (cx + length < 0 || cx - length > columns) continue;
      for (int p = 0; p < puffs; ++p) {
        double px = cx + (unit(hash(i * 16 + p, 45)) - 0.5) * length;
        double r = 4 + unit(hash(i * 16 + p, 46)) * 7 * (1 - std::fabs(px - cx) / length);
        cairo_pattern_t* g = cairo_pattern_create_radial(px - r * 0.3, base - r * 1.1, r * 0.2, px, base - r * 0.6, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.7, 0.90, 0.93, 0.97, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.82, 0.87, 0.93, 0);
        cairo_set_source(cr, g);
        ellipse(cr, px, base - r * 0.6, r * 1.4, r);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
      }
    }
  }
  return Picture{canvas, 0, kCloudRows - 1};
}
