// contact_sheet.cpp -- lays every picture of a library manifest out on one PNG to be looked at: enlarged, anchors marked, golfer frames in order, textures tiled.
//
//   artsheet MANIFEST OUT.png [male|female]
//
// With a third argument only that golfer's frames are laid out, larger.
//
// It reads the PNGs the manifest names, so it shows exactly what goes into
// the library. Rows: the title; the ground textures alone and as 4 x 4
// tilings (seams show as lines); the props; each golfer's 23 frames side by
// side on one foot line, at game size and enlarged, each with its anchor.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
constexpr int kGolferFrames = 23;
constexpr int kSheetWidth = 1600;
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
  if (entries.size() != kGolferFirst + 2 * kGolferFrames) fail("the manifest must list 59 images");

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, kSheetMaxHeight);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  double y = 10;
  if (!only.empty()) {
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

  // Textures 1-7: each enlarged 4 times, then tiled 4 x 4 at 2 times.
  label(cr, 10, y, "textures 1-7: x4, and 4 x 4 tiles at x2");
  y += 8;
  for (int i = 1; i <= 7; ++i) {
    double x = 10 + (i - 1) * 270;
    place(cr, entries[i], x, y, 4, false);
    for (int ty = 0; ty < 4; ++ty) {
      for (int tx = 0; tx < 4; ++tx) place(cr, entries[i], x + tx * 64, y + 136 + ty * 64, 2, false);
    }
    label(cr, x, y + 136 + 256 + 14, std::to_string(i));
  }
  y += 136 + 256 + 30;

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
