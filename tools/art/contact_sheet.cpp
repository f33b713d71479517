// contact_sheet.cpp -- lays every picture of a library manifest out on one PNG to be looked at: enlarged, anchors marked, golfer frames in order, textures tiled.
//
//   artsheet MANIFEST OUT.png [male|female|aim|textures]
//
// With a third argument only that golfer's frames are laid out, larger, or
// only the aiming-screen mock-ups, or only the textures.
//
// It reads the PNGs the manifest names, so it shows exactly what goes into
// the library. Rows: the title; the ground textures alone and as 4 x 4
// tilings (seams show as lines); the props; each golfer's 23 frames side by
// side on one foot line, at game size and enlarged, each with its anchor.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/golf_images.h"

namespace {

struct Entry {
  cairo_surface_t* image;
  int anchorX, anchorY;
};

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "artsheet: %s\n", message.c_str());
  std::exit(1);
}

constexpr int kGolferFirst = 13;
constexpr int kAidMarks = 3;  // the shot aids' marks after the golfers; the scenery follows them
constexpr int kGolferFrames = 23;
constexpr int kSheetWidth = 1900;
constexpr int kSheetMaxHeight = 8000;

// Grass-green ground under the golfers and a checker under the rest, so
// coverage edges and holes are easy to see.
void checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int j = 0; j * 8 < h; ++j) {
    for (int i = 0; i * 8 < w; ++i) {
      double v = ((i + j) & 1) ? 0.82 : 0.92;
      cairo_set_source_rgb(cr, v, v, v);
      cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// The picture at zoom (nearest neighbour, as the game's blit samples), its
// frame, and a red cross at the anchor.
void place(cairo_t* cr, const Entry& e, double x, double y, double zoom, bool marks) {
  int w = cairo_image_surface_get_width(e.image), h = cairo_image_surface_get_height(e.image);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, zoom, zoom);
  cairo_set_source_surface(cr, e.image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  if (!marks) return;
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_rectangle(cr, x - 0.5, y - 0.5, w * zoom + 1, h * zoom + 1);
  cairo_stroke(cr);
  double ax = x + (e.anchorX + 0.5) * zoom, ay = y + (e.anchorY + 0.5) * zoom;
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_move_to(cr, ax - 4, ay);
  cairo_line_to(cr, ax + 4, ay);
  cairo_move_to(cr, ax, ay - 4);
  cairo_line_to(cr, ax, ay + 4);
  cairo_stroke(cr);
}

void label(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// One golfer's frames on a common foot line: first at game size over the
// ground and sky colours (the way a player sees them), then enlarged.
double golferRows(cairo_t* cr, const std::vector<Entry>& entries, int first, double y, const std::string& name,
                  double enlarged) {
  int maxAbove = 0, maxBelow = 0, maxLeft = 0, maxRight = 0;
  for (int i = first; i < first + kGolferFrames; ++i) {
    const Entry& e = entries[i];
    maxAbove = std::max(maxAbove, e.anchorY);
    maxBelow = std::max(maxBelow, cairo_image_surface_get_height(e.image) - e.anchorY);
    maxLeft = std::max(maxLeft, e.anchorX);
    maxRight = std::max(maxRight, cairo_image_surface_get_width(e.image) - e.anchorX);
  }
  for (int pass = 0; pass < 2; ++pass) {
    double zoom = pass == 0 ? 1 : enlarged;
    double cell = (maxLeft + maxRight) * zoom + 6;
    int perRow = std::max(1, static_cast<int>((kSheetWidth - 20) / cell));
    label(cr, 10, y + 12, name + (pass == 0 ? " at game size" : " enlarged"));
    y += 18;
    for (int n = 0; n < kGolferFrames; ++n) {
      int col = n % perRow;
      if (n > 0 && col == 0) y += (maxAbove + maxBelow) * zoom + 20;
      double cx = 10 + col * cell;
      cairo_set_source_rgb(cr, 0.36, 0.58, 0.22);
      cairo_rectangle(cr, cx, y, (maxLeft + maxRight) * zoom, (maxAbove + maxBelow) * zoom);
      cairo_fill(cr);
      const Entry& e = entries[first + n];
      place(cr, e, cx + (maxLeft - e.anchorX) * zoom, y + (maxAbove - e.anchorY) * zoom, zoom, pass == 1);
      label(cr, cx, y + (maxAbove + maxBelow) * zoom + 12, std::to_string(first + n));
    }
    y += (maxAbove + maxBelow) * zoom + 24;
  }
  return y;
}

// Textures 1-7, and those of the hazards' edges when the library has them:
// each enlarged 4 times, then tiled 4 x 4 at 2 times.
double texturesRow(cairo_t* cr, const std::vector<Entry>& entries, double y) {
  auto row = [&](const char* title, int first, int count) {
    label(cr, 10, y, title);
    y += 8;
    for (int k = 0; k < count; ++k) {
      int i = first + k;
      double x = 10 + k * 266;
      place(cr, entries[i], x, y, 4, false);
      for (int ty = 0; ty < 4; ++ty) {
        for (int tx = 0; tx < 4; ++tx) place(cr, entries[i], x + tx * 64, y + 136 + ty * 64, 2, false);
      }
      label(cr, x, y + 136 + 256 + 14, std::to_string(i));
    }
    y += 136 + 256 + 30;
  };
  row("textures 1-7: x4, and 4 x 4 tiles at x2", 1, 7);
  if (entries.size() > static_cast<size_t>(golf_images::kSandFaceTexture)) {
    row("the hazards' edges: shore, sand under the lip, the bunker's face", golf_images::kShoreTexture, 3);
  }
  return y;
}

// A mock-up of the aiming screen of a 240 x 320 game, to judge the sizes
// together: the camera 11 1/3 units behind the ball and 4 1/3 up, horizon
// row 100, focal length 512; fairway ahead, rough to the sides; the tree and
// the bag beside the tee, the pin 150 units away, the golfer in frame `frame`.
void aimingView(cairo_t* cr, const std::vector<Entry>& entries, double x0, double y0, int frame) {
  constexpr int kWidth = 240, kHeight = 320, kHorizon = 100;
  constexpr double kEye = 141986.0 / 32768, kBack = 371348.0 / 32768, kFocal = 512;
  cairo_surface_t* view = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_surface_flush(view);
  uint32_t* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(view));
  int stride = cairo_image_surface_get_stride(view) / 4;
  auto texel = [&](int kind, double u, double v) {
    cairo_surface_t* t = entries[kind].image;
    cairo_surface_flush(t);
    const uint32_t* tp = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(t));
    int ts = cairo_image_surface_get_stride(t) / 4;
    int iu = static_cast<int>(std::floor(u * 2)) & 31, iv = static_cast<int>(std::floor(v * 2)) & 31;
    return tp[iv * ts + iu];
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint32_t c;
      if (y <= kHorizon) {
        double t = static_cast<double>(y) / (kHorizon + 10);
        int r = static_cast<int>(0x00 + (0x33 - 0x00) * t), g = static_cast<int>(0x59 + (0x99 - 0x59) * t),
            b = static_cast<int>(0x95 + (0xff - 0x95) * t);
        c = (r << 16) | (g << 8) | b;
      } else {
        double depth = kFocal * kEye / (y - kHorizon);
        double wz = depth - kBack, wx = (x - kWidth / 2.0) * depth / kFocal;
        int kind = std::fabs(wx) > 14 + wz * 0.05 ? 7 : (wz > -2 && wz < 4 && std::fabs(wx) < 6) ? 5 : 2;
        if (wz > 140 && wz < 170 && std::fabs(wx - 3) < 14) kind = 4;
        if (wz > 110 && wz < 125 && wx > 10 && wx < 22) kind = 6;
        c = texel(kind, wx, wz);
      }
      px[y * stride + x] = c;
    }
  }
  cairo_surface_mark_dirty(view);
  cairo_t* vc = cairo_create(view);
  // image, across, ahead, world height, smallest and largest scale, opacity
  struct Sprite {
    int image;
    double across, ahead, height, minScale, maxScale, opacity;
  };
  const Sprite sprites[] = {{8, 3, 150, 2, 0.125, 1e9, 1}, {9, -4, 2.667, 6.667, 0, 1e9, 1},
                            {10, 3.333, 2.667, 1, 0, 1e9, 1}, {12, 0, 0, 0.111, 0.625, 1e9, 0.5},
                            {11, 0, 0, 0.111, 0.625, 1e9, 1}, {frame, 0, 0, 2, 1, 1, 1}};
  for (const Sprite& s : sprites) {
    const Entry& e = entries[s.image];
    double depth = kBack + s.ahead;
    int h = cairo_image_surface_get_height(entries[s.image == frame ? 30 : s.image].image);
    double scale = std::clamp(s.height / h * kFocal / depth, s.minScale, s.maxScale);
    double sx = kWidth / 2.0 + s.across * kFocal / depth, sy = kHorizon + kEye * kFocal / depth;
    cairo_save(vc);
    cairo_translate(vc, std::round(sx - e.anchorX * scale), std::round(sy - e.anchorY * scale));
    cairo_scale(vc, scale, scale);
    cairo_set_source_surface(vc, e.image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(vc), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(vc, s.opacity);
    cairo_restore(vc);
  }
  cairo_destroy(vc);
  cairo_set_source_surface(cr, view, x0, y0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_surface_destroy(view);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) fail("usage: artsheet MANIFEST OUT.png [male|female]");
  std::string only = argc == 4 ? argv[3] : "";
  std::ifstream in(argv[1]);
  if (!in) fail(std::string("cannot read ") + argv[1]);
  std::vector<Entry> entries;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string path;
    Entry e{};
    if (!(words >> path >> e.anchorX >> e.anchorY)) continue;
    e.image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(e.image) != CAIRO_STATUS_SUCCESS) fail("cannot read " + path);
    entries.push_back(e);
  }
  // The golfers' frames, then the shot aids' marks (three), then the scenery
  // (trees, backdrop, clouds), which the props row does not show.
  if (entries.size() < kGolferFirst + 2 * kGolferFrames) fail("the manifest must list at least 59 images");

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, kSheetMaxHeight);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  double y = 10;
  if (only == "textures") {
    y = texturesRow(cr, entries, y);
  } else if (only == "aim") {
    aimingView(cr, entries, 10, 10, kGolferFirst);
    cairo_save(cr);
    cairo_translate(cr, 270, 10);
    cairo_scale(cr, 2, 2);
    aimingView(cr, entries, 0, 0, kGolferFirst + 6);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 790, 10);
    cairo_scale(cr, 2, 2);
    aimingView(cr, entries, 0, 0, kGolferFirst + kGolferFrames + 17);
    cairo_restore(cr);
    y = 660;
  } else if (!only.empty()) {
    int first = only == "male" ? kGolferFirst : kGolferFirst + kGolferFrames;
    y = golferRows(cr, entries, first, y, only, 4);
  } else {
  // The title over the title screen's gradient, at game size and doubled.
  const Entry& title = entries[0];
  int tw = cairo_image_surface_get_width(title.image), th = cairo_image_surface_get_height(title.image);
  for (int z = 1; z <= 2; ++z) {
    double x = z == 1 ? 10 : 40 + tw;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, y, 0, y + th * z);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0x00 / 255.0, 0x59 / 255.0, 0x95 / 255.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0x33 / 255.0, 0x99 / 255.0, 0xff / 255.0);
    cairo_set_source(cr, sky);
    cairo_rectangle(cr, x, y, tw * z, th * z);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    place(cr, title, x, y, z, z == 2);
  }
  y += th * 2 + 20;

  y = texturesRow(cr, entries, y);

  // Props 8-12 enlarged 3 times over a checker.
  label(cr, 10, y, "props 8-12 x3 (the tree x1.5)");
  y += 8;
  double x = 10, rowHeight = 0;
  for (int i = 8; i <= 12; ++i) {
    double zoom = i == 9 ? 1.5 : 3;
    int w = cairo_image_surface_get_width(entries[i].image), h = cairo_image_surface_get_height(entries[i].image);
    checker(cr, x, y, w * zoom, h * zoom);
    place(cr, entries[i], x, y, zoom, true);
    label(cr, x, y + h * zoom + 14, std::to_string(i) + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    x += w * zoom + 30;
    rowHeight = std::max(rowHeight, h * zoom);
  }
  y += rowHeight + 30;

  // The shot aids' marks after the golfers, enlarged 3 times.
  const size_t marksEnd = std::min(entries.size(), size_t{kGolferFirst + 2 * kGolferFrames + kAidMarks});
  if (entries.size() > kGolferFirst + 2 * kGolferFrames) {
    label(cr, 10, y, "marks 59- x3");
    y += 8;
    x = 10;
    rowHeight = 0;
    for (size_t i = kGolferFirst + 2 * kGolferFrames; i < marksEnd; ++i) {
      int w = cairo_image_surface_get_width(entries[i].image), h = cairo_image_surface_get_height(entries[i].image);
      checker(cr, x, y, w * 3, h * 3);
      place(cr, entries[i], x, y, 3, true);
      label(cr, x, y + h * 3 + 14, std::to_string(i) + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
      x += w * 3 + 30;
      rowHeight = std::max(rowHeight, h * 3.0);
    }
    y += rowHeight + 30;
  }

  // Aiming-screen mock-ups at game size and doubled: the man at address,
  // at the top, and the woman at the putting stance.
  label(cr, 10, y, "aiming screen mock-ups, 240 x 320, at game size and doubled");
  y += 8;
  aimingView(cr, entries, 10, y, kGolferFirst);
  cairo_save(cr);
  cairo_translate(cr, 270, y);
  cairo_scale(cr, 2, 2);
  aimingView(cr, entries, 0, 0, kGolferFirst + 6);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 790, y);
  cairo_scale(cr, 2, 2);
  aimingView(cr, entries, 0, 0, kGolferFirst + kGolferFrames + 17);
  cairo_restore(cr);
  y += 660;

  y = golferRows(cr, entries, kGolferFirst, y, "male 13-35", 3);
  y = golferRows(cr, entries, kGolferFirst + kGolferFrames, y, "female 36-58", 3);
  }

  cairo_destroy(cr);
  // Keep only the part that was used.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, static_cast<int>(y) + 10);
  cr = cairo_create(out);
  cairo_set_source_surface(cr, sheet, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  if (cairo_surface_write_to_png(out, argv[2]) != CAIRO_STATUS_SUCCESS) fail(std::string("cannot write ") + argv[2]);
  cairo_surface_destroy(out);
  cairo_surface_destroy(sheet);
  for (Entry& e : entries) cairo_surface_destroy(e.image);
  return 0;
}
