// title.cpp -- the title picture "Tolvane" with its small golf scene, and the window icon drawn from the same scene.
#include "title.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "params.h"

namespace {

// As wide as the smallest screen, so that the green's oval is whole at
// every size; no taller than leaves room below it for the largest font's
// menu on a 320 x 240 screen (the game centres it at y = 64).
constexpr int kTitleWidth = 176;
constexpr int kTitleHeight = 88;

Colour rgb(unsigned v) { return Colour{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1}; }

// A rolling green with mown stripes, in the lower part of a w x h box.
void green(cairo_t* cr, double w, double h, double top) {
  cairo_move_to(cr, 0, h);
  cairo_line_to(cr, 0, top + h * 0.10);
  cairo_curve_to(cr, w * 0.25, top - h * 0.06, w * 0.55, top + h * 0.14, w, top - h * 0.02);
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top - h * 0.05, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.78, 0.28);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.16, 0.45, 0.14);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // Stripes, clipped to the green.
  cairo_save(cr);
  cairo_clip(cr);
  for (int i = -2; i < 8; ++i) {
    double x = i * w / 5;
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + w / 10, h);
    cairo_line_to(cr, x + w / 10 + w * 0.18, top - h * 0.1);
    cairo_line_to(cr, x + w * 0.18, top - h * 0.1);
    cairo_close_path(cr);
  }
  cairo_set_source_rgba(cr, 1, 1, 0.8, 0.08);
  cairo_fill(cr);
  cairo_restore(cr);
}

void flag(cairo_t* cr, double x, double foot, double height) {
  setColour(cr, rgb(0x1a2410));
  cairo_save(cr);
  cairo_translate(cr, x, foot);
  cairo_scale(cr, height * 0.09, height * 0.035);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, height * 0.05);
  setColour(cr, rgb(0xf6f3e8));
  cairo_move_to(cr, x, foot);
  cairo_line_to(cr, x, foot - height);
  cairo_stroke(cr);
  double w = height * 0.42, fh = height * 0.26, top = foot - height;
  cairo_move_to(cr, x, top);
  cairo_curve_to(cr, x + w * 0.4, top - fh * 0.15, x + w * 0.7, top + fh * 0.2, x + w, top + fh * 0.1);
  cairo_line_to(cr, x + w * 0.9, top + fh * 0.55);
  cairo_line_to(cr, x + w, top + fh * 1.05);
  cairo_curve_to(cr, x + w * 0.7, top + fh * 1.15, x + w * 0.4, top + fh * 0.8, x, top + fh);
  cairo_close_path(cr);
  setColour(cr, rgb(0xe02a20));
  cairo_fill(cr);
}

void ball(cairo_t* cr, double x, double y, double r) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.66, 0.69, 0.74);
  cairo_set_source(cr, g);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace

Picture drawTitle(const std::string& fontFile) {
  Canvas canvas = makeCanvas(kTitleWidth, kTitleHeight);
  cairo_t* cr = canvas.cr;
  double w = kTitleWidth, h = kTitleHeight;

  // The green is an island cut to an oval, with a crisp anti-aliased edge:
  // a wide soft fade would show as bands in the library's 8 coverage levels.
  // Its underside, a darker rim, gives the island some thickness.
  cairo_save(cr);
  cairo_translate(cr, w * 0.5, h * 0.745);
  cairo_scale(cr, w * 0.48, h * 0.25);
  cairo_arc(cr, 0, 0, 1, 0, M_PI);
  cairo_restore(cr);
  cairo_close_path(cr);
  setColour(cr, rgb(0x1d4a1a));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_save(cr);
  cairo_translate(cr, w * 0.5, h * 0.72);
  cairo_scale(cr, w * 0.485, h * 0.27);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_clip(cr);
  green(cr, w, h, h * 0.70);
  cairo_restore(cr);
  flag(cr, w * 0.78, h * 0.80, 26);

  // The ball's flight: a dotted arc from the left, under the name, landing
  // short of the flag; the ball where it comes down.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  for (int i = 0; i < 11; ++i) {
    double t = i / 12.0;
    double x = w * (0.12 + 0.58 * t), y = h * (0.86 - 0.30 * std::sin(t * M_PI));
    cairo_arc(cr, x, y, 0.8 + t * 0.5, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  ball(cr, w * 0.70, h * 0.85, 3.4);

  // The name, in bold: a dark blue edge, a white-to-cream face.
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, fontFile.c_str(), 0, &face)) {
    fail("cannot open the title font " + fontFile);
  }
  cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_set_font_face(cr, font);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  // The name with its edge and shadow keeps a few pixels clear of the
  // picture's sides, and its top is just clear of the picture's top.
  cairo_set_font_size(cr, 34);
  const char* name = "Tolvane";
  cairo_text_extents_t ext;
  cairo_text_extents(cr, name, &ext);
  double tx = (w - ext.width) / 2 - ext.x_bearing, ty = 5 - ext.y_bearing;
  // A soft drop shadow lifts the name off the sky.
  cairo_move_to(cr, tx + 2, ty + 2.5);
  cairo_text_path(cr, name);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 6);
  cairo_set_source_rgba(cr, 0.0, 0.08, 0.2, 0.45);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_move_to(cr, tx, ty);
  cairo_text_path(cr, name);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 5);
  setColour(cr, rgb(0x0b2a4a));
  cairo_stroke_preserve(cr);
  cairo_pattern_t* face_fill = cairo_pattern_create_linear(0, ty - ext.height, 0, ty);
  cairo_pattern_add_color_stop_rgb(face_fill, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(face_fill, 1, 0.98, 0.88, 0.55);
  cairo_set_source(cr, face_fill);
  cairo_fill(cr);
  cairo_pattern_destroy(face_fill);
  cairo_font_options_destroy(options);
  cairo_set_font_face(cr, nullptr);
  cairo_font_face_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  Picture picture;
  picture.canvas = canvas;
  picture.anchorX = kTitleWidth / 2;
  picture.anchorY = kTitleHeight / 2;
  return picture;
}

Canvas drawIcon(int size) {
  Canvas canvas = makeCanvas(size, size);
  cairo_t* cr = canvas.cr;
  double s = size, r = s * 0.18;
  // A rounded square of sky with the green and flag in it.
  cairo_new_sub_path(cr);
  cairo_arc(cr, s - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, s - r, s - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, s - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, s);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0x00 / 255.0, 0x59 / 255.0, 0x95 / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0x33 / 255.0, 0x99 / 255.0, 0xff / 255.0);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  green(cr, s, s, s * 0.62);
  flag(cr, s * 0.58, s * 0.70, s * 0.52);
  ball(cr, s * 0.32, s * 0.74, s * 0.10);
  cairo_restore(cr);
  return canvas;
}
