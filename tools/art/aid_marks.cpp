// aid_marks.cpp -- the landing ring, the aim marker's chevron and the slope dot, drawn in Cairo.
#include "aid_marks.h"

#include <cmath>

namespace {

// Strokes the path twice: a dark rim for contrast on any grass, then the bright line in it.
void strokeOutlined(cairo_t* cr, double width, double r, double g, double b) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 0.05, 0.1, 0.05, 0.85);
  cairo_set_line_width(cr, width + 2);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, r, g, b, 1);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

}  // namespace

// About 36 x 14: the game scales it by distance between half and the whole of it.
Picture drawLandingRing() {
  Canvas canvas = makeCanvas(40, 18);
  cairo_t* cr = canvas.cr;
  cairo_save(cr);
  cairo_translate(cr, 20, 9);
  cairo_scale(cr, 1, 0.36);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 16.5, 0, 2 * M_PI);
  cairo_restore(cr);
  strokeOutlined(cr, 2, 1.0, 0.92, 0.3);
  // A small cross at the middle: the point itself.
  cairo_new_path(cr);
  cairo_move_to(cr, 17.5, 9);
  cairo_line_to(cr, 22.5, 9);
  strokeOutlined(cr, 1, 1.0, 0.92, 0.3);
  Picture picture = cropToContent(canvas, 20, 9, 0);
  freeCanvas(canvas);
  // The near edge of the ring is where the game puts it: the whole ring is
  // then no nearer than the ground it stands on.
  picture.anchorY = picture.canvas.height - 1;
  return picture;
}

Picture drawAimMarker() {
  Canvas canvas = makeCanvas(12, 8);
  cairo_t* cr = canvas.cr;
  cairo_new_path(cr);
  cairo_move_to(cr, 2, 6.5);
  cairo_line_to(cr, 6, 2);
  cairo_line_to(cr, 10, 6.5);
  strokeOutlined(cr, 1.5, 1, 1, 1);
  Picture picture = cropToContent(canvas, 6, 7, 0);
  freeCanvas(canvas);
  picture.anchorY = picture.canvas.height - 1;
  return picture;
}

Picture drawSlopeDot() {
  Canvas canvas = makeCanvas(6, 6);
  cairo_t* cr = canvas.cr;
  // The ring's yellow, so that it reads as a mark and not as a ball.
  cairo_set_source_rgba(cr, 0.1, 0.15, 0.05, 0.7);
  cairo_arc(cr, 3, 3, 3, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1.0, 0.88, 0.2, 1);
  cairo_arc(cr, 3, 3, 2, 0, 2 * M_PI);
  cairo_fill(cr);
  Picture picture;
  picture.canvas = canvas;  // kept whole: its size sets its scale
  picture.anchorX = 3;
  picture.anchorY = 3;
  return picture;
}
