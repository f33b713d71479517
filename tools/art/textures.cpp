// textures.cpp -- the seven ground textures and those of the hazards' edges: 32 x 32, tiling without seams.
//
// The overhead map shows two texels per map pixel and the course view one
// per half unit, bilinearly filtered near the camera (except on the putting
// surface, which is sampled bare). So variation is soft and low in contrast:
// a texel is enlarged some twenty times right in front of the ball, and
// shrunk to a fraction of a pixel far away. Everything is periodic in 32:
// noise comes from a lattice that wraps, strokes are drawn nine times, once
// for each neighbouring tile. Stripes and checks keep their edges off the
// tile's border, so a border with a step in it can only be a seam.
#include "textures.h"

#include <cmath>
#include <cstdint>

#include "params.h"

namespace {

// A fixed integer hash, so the same sources always give the same texels.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

double lattice(int x, int y, int period, uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  return (hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xFFFF) / 65535.0;
}

// Value noise in 0..1 with `period` cells across the tile, smoothly
// interpolated, wrapping at the tile's edges.
double noise(double u, double v, int period, uint32_t seed) {
  double x = u * period / kTextureSize, y = v * period / kTextureSize;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
  double c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves of noise, centred on 0 (about -0.5 .. 0.5).
double fractal(double u, double v, uint32_t seed, int firstPeriod, int octaves) {
  double sum = 0, weight = 0, w = 1;
  for (int i = 0, p = firstPeriod; i < octaves; ++i, p *= 2, w *= 0.55) {
    sum += w * noise(u, v, p, seed + i);
    weight += w;
  }
  return sum / weight - 0.5;
}

struct Palette {
  Colour base, light, dark;
};

Palette paletteOf(const Params& p, const std::string& name) {
  return Palette{p.colour(name + ".base"), p.colour(name + ".light"), p.colour(name + ".dark")};
}

// t in -1 .. 1: toward dark below 0, toward light above.
Colour tone(const Palette& pal, double t) {
  t = std::fmax(-1.0, std::fmin(1.0, t));
  return t < 0 ? mix(pal.base, pal.dark, -t) : mix(pal.base, pal.light, t);
}

void fillByTone(Canvas& canvas, const Palette& pal, double (*toneAt)(int, int)) {
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      Colour c = tone(pal, toneAt(x, y));
      uint32_t argb = 0xFF000000u | (static_cast<uint32_t>(std::lround(c.r * 255)) << 16) |
                      (static_cast<uint32_t>(std::lround(c.g * 255)) << 8) | static_cast<uint32_t>(std::lround(c.b * 255));
      setPixel(canvas, x, y, argb);
    }
  }
}

// Short grass blades scattered over the tile, each drawn where it would
// cross into a neighbouring tile as well.
void blades(Canvas& canvas, const Palette& pal, int count, double len, uint32_t seed, double alpha) {
  cairo_t* cr = canvas.cr;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i < count; ++i) {
    uint32_t h = hash(static_cast<uint32_t>(i), 7, seed);
    double x = (h & 0xFF) / 256.0 * kTextureSize, y = ((h >> 8) & 0xFF) / 256.0 * kTextureSize;
    double lean = (((h >> 16) & 0xFF) / 255.0 - 0.5) * 1.2;
    bool light = (h >> 24) & 1;
    Colour c = light ? pal.light : pal.dark;
    c.a = alpha;
    for (int oy = -1; oy <= 1; ++oy) {
      for (int ox = -1; ox <= 1; ++ox) {
        double bx = x + ox * kTextureSize, by = y + oy * kTextureSize;
        setColour(cr, c);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + lean * len, by - len);
        cairo_stroke(cr);
      }
    }
  }
}

double sandTone(int x, int y) {
  double grain = ((hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 61) & 0xFF) / 255.0 - 0.5) * 0.5;
  return fractal(x, y, 62, 4, 3) * 1.4 + grain;
}

}  // namespace

Canvas drawEdgeTexture(EdgeTexture which, const std::string& paletteFile) {
  Params p = Params::load(paletteFile);
  Canvas canvas = makeCanvas(kTextureSize, kTextureSize);
  switch (which) {
    case EdgeTexture::kShore:
      // The sky's light on the water along its banks: pale and bright, so
      // that a far pond reads as a light line between the greens, with a
      // little of the water's slow variation and no ripple strokes, which
      // would break the line into dashes.
      fillByTone(canvas, paletteOf(p, "shore"), [](int x, int y) { return fractal(x, y, 35, 2, 3) * 1.2; });
      break;
    case EdgeTexture::kSandLip:
      // The sand's own grain, in the shade its lip casts.
      fillByTone(canvas, paletteOf(p, "sandLip"), sandTone);
      break;
    case EdgeTexture::kSandFace:
      // The face that climbs out of the bunker, in the light.
      fillByTone(canvas, paletteOf(p, "sandFace"), sandTone);
      break;
  }
  return canvas;
}

Canvas drawTexture(int kind, const std::string& paletteFile) {
  Params p = Params::load(paletteFile);
  Canvas canvas = makeCanvas(kTextureSize, kTextureSize);
  switch (kind) {
    case kSurfaceDeepRough: {
      // The woods seen from above: round crowns, lit from the upper left,
      // dark where they meet; in the course view they are the canopy's
      // floor under the trees.
      Palette pal = paletteOf(p, "deepRough");
      fillByTone(canvas, pal, [](int x, int y) { return fractal(x, y, 11, 4, 3) * 1.2 - 0.7; });
      cairo_t* cr = canvas.cr;
      constexpr int kCrowns = 4;
      for (int i = 0; i < kCrowns; ++i) {
        uint32_t h = hash(static_cast<uint32_t>(i), 5, 13);
        // On a jittered 2 x 2 grid, so that crowns neither pile up nor
        // leave holes: 7 to 9 map pixels across, a few screen pixels on the
        // map fitted to a hole.
        double x = (i % 2 + 0.5) * kTextureSize / 2 + (((h & 0xFF) / 255.0) - 0.5) * 5;
        double y = (i / 2 + 0.5) * kTextureSize / 2 + ((((h >> 8) & 0xFF) / 255.0) - 0.5) * 5;
        double r = 7.0 + ((h >> 16) & 0xFF) / 255.0 * 2.0;
        for (int oy = -1; oy <= 1; ++oy) {
          for (int ox = -1; ox <= 1; ++ox) {
            double cx = x + ox * kTextureSize, cy = y + oy * kTextureSize;
            cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
            cairo_pattern_add_color_stop_rgb(g, 0, pal.light.r, pal.light.g, pal.light.b);
            cairo_pattern_add_color_stop_rgb(g, 0.6, pal.base.r, pal.base.g, pal.base.b);
            cairo_pattern_add_color_stop_rgb(g, 1, pal.dark.r, pal.dark.g, pal.dark.b);
            cairo_set_source(cr, g);
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
          }
        }
      }
      break;
    }
    case kSurfaceFairway: {
      // Mown stripes: two bands across the tile, so stripes 8 units wide
      // run down the map, with soft edges the filter would blur anyway.
      Palette pal = paletteOf(p, "fairway");
      fillByTone(canvas, pal, [](int x, int y) {
        double band = std::sin((x + 0.5 - 8) * 2 * M_PI / kTextureSize);
        band = std::fmax(-1.0, std::fmin(1.0, band * 2.5)) * 0.55;
        return band + fractal(x, y, 21, 8, 2) * 0.5;
      });
      break;
    }
    case kSurfaceWater: {
      // Blue with the sky's light on it: lighter ripples over a tone that
      // reads as water even when a far pond is a line of a few pixels.
      Palette pal = paletteOf(p, "water");
      fillByTone(canvas, pal, [](int x, int y) { return fractal(x, y, 31, 2, 3) * 1.2 + 0.1; });
      cairo_t* cr = canvas.cr;
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      for (int i = 0; i < 9; ++i) {
        uint32_t h = hash(static_cast<uint32_t>(i), 3, 33);
        double x0 = (h & 0xFF) / 256.0 * kTextureSize, y0 = ((h >> 8) & 0xFF) / 256.0 * kTextureSize;
        double len = 4 + ((h >> 16) & 7);
        Colour c = (h >> 24) & 1 ? pal.light : pal.dark;
        c.a = (h >> 24) & 1 ? 0.7 : 0.45;
        setColour(cr, c);
        cairo_set_line_width(cr, 0.9);
        for (int oy = -1; oy <= 1; ++oy) {
          for (int ox = -1; ox <= 1; ++ox) {
            double bx = x0 + ox * kTextureSize, by = y0 + oy * kTextureSize;
            cairo_move_to(cr, bx, by);
            cairo_curve_to(cr, bx + len * 0.3, by - 1.6, bx + len * 0.7, by - 1.6, bx + len, by);
            cairo_stroke(cr);
          }
        }
      }
      break;
    }
    case kSurfacePuttingGreen: {
      // Sampled without filtering, a texel is a block of some twenty pixels
      // in front of the ball: so no texel-sized detail, only the mower's
      // stripes, four units wide across the map (four bands a tile), whose
      // light and dark the slope's shading brightens or darkens where the
      // green tilts, and a slow drift of tone.
      Palette pal = paletteOf(p, "green");
      fillByTone(canvas, pal, [](int x, int y) {
        double band = std::sin((y + 0.5 - 2) * 2 * M_PI * 4 / kTextureSize);
        band = std::fmax(-1.0, std::fmin(1.0, band * 3.0)) * 0.7;
        return band + fractal(x, y, 41, 4, 2) * 0.4;
      });
      break;
    }
    case kSurfaceTee: {
      // Closely mown, in a fine check of the mower's two directions.
      Palette pal = paletteOf(p, "tee");
      fillByTone(canvas, pal, [](int x, int y) {
        double check = ((((x + 4) / 8) + ((y + 4) / 8)) & 1) ? 0.3 : -0.3;
        return check + fractal(x, y, 51, 8, 2) * 0.6;
      });
      break;
    }
    case kSurfaceSand: {
      Palette pal = paletteOf(p, "sand");
      fillByTone(canvas, pal, sandTone);
      break;
    }
    case kSurfaceRough: {
      Palette pal = paletteOf(p, "rough");
      fillByTone(canvas, pal, [](int x, int y) { return fractal(x, y, 71, 4, 3) * 1.8; });
      blades(canvas, pal, 40, 2.5, 72, 0.5);
      break;
    }
    default:
      fail("no texture for surface kind " + std::to_string(kind));
  }
  return canvas;
}
