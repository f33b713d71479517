// props.cpp -- the course's small pictures: the flag on its pin, the tree and the bag beside the tee, the ball and its shadow.
#include "props.h"

#include <cmath>
#include <cstdint>

#include "params.h"
#include "view.h"

namespace {

// The tree and the bag stand 2 2/3 units ahead of the ball, so 14 units
// from the camera: 512 / 14 = 36.6 pixels per unit.
constexpr double kPixelsPerUnitBesideTee = kFocalLength / (kCameraDistance + 87376.0 / 32768.0);

Colour rgb(uint32_t v) { return Colour{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1}; }

uint32_t hash(uint32_t x, uint32_t seed) {
  uint32_t h = x * 374761393u + seed * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
double unit(uint32_t h) { return (h & 0xFFFF) / 65535.0; }

void radial(cairo_t* cr, double cx, double cy, double r, double hx, double hy, Colour lit, Colour dark) {
  cairo_pattern_t* g = cairo_pattern_create_radial(hx, hy, r * 0.05, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, lit.r, lit.g, lit.b, lit.a);
  cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, dark.a);
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace

// The pin is 2 units high (about 6 ft). It can be as near as the ball, 11 1/3
// units from the camera (90 pixels high), but it is mostly far off and shown
// down to 1/8 of its size, and on the map at 1/6: 72 pixels keeps the flag a
// readable 9 pixels at the smallest and hardly scales up near the hole.
Picture drawFlag() {
  constexpr int kHeight = 72;
  Canvas canvas = makeCanvas(30, kHeight + 4);
  cairo_t* cr = canvas.cr;
  double footX = 3.5, footY = kHeight;
  // The cup, a dark mouth at the pin's foot.
  cairo_save(cr);
  cairo_translate(cr, footX, footY);
  cairo_scale(cr, 3.2, 1.3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColour(cr, rgb(0x1a2410));
  cairo_fill(cr);
  // The pin: white with a dark edge, so it shows against sky and grass.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.6);
  setColour(cr, rgb(0x45474a));
  cairo_move_to(cr, footX, footY);
  cairo_line_to(cr, footX, 2);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.4);
  setColour(cr, rgb(0xf4f1e6));
  cairo_move_to(cr, footX, footY - 0.5);
  cairo_line_to(cr, footX, 2);
  cairo_stroke(cr);
  // The flag, waving a little, lit from the left.
  double top = 3, h = 15, w = 24;
  cairo_move_to(cr, footX + 0.8, top);
  cairo_curve_to(cr, footX + w * 0.35, top - 2, footX + w * 0.65, top + 2.5, footX + w, top + 1);
  cairo_line_to(cr, footX + w - 1.5, top + h * 0.5 + 0.5);
  cairo_line_to(cr, footX + w, top + h);
  cairo_curve_to(cr, footX + w * 0.65, top + h + 1.5, footX + w * 0.35, top + h - 2.5, footX + 0.8, top + h);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(footX, 0, footX + w, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.93, 0.16, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.80, 0.08, 0.08);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.92, 0.18, 0.14);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1.0);
  setColour(cr, rgb(0x6e0c0a));
  cairo_stroke(cr);
  Picture picture = cropToContent(canvas, static_cast<int>(footX), static_cast<int>(footY), 0);
  freeCanvas(canvas);
  return picture;
}

// 6 2/3 units high at 14 units: 244 pixels on screen. The tree is designed
// 242 high (crown top over the foot) and drawn a few per cent larger, so
// the game only ever shrinks it.
Picture drawTree() {
  constexpr double kDesignHeight = 242;
  const double onScreen = 218440.0 / 32768.0 * kPixelsPerUnitBesideTee;
  const double grow = std::ceil(onScreen + 2) / kDesignHeight;
  const int height = static_cast<int>(std::ceil(kDesignHeight * grow));
  Canvas canvas = makeCanvas(static_cast<int>(std::ceil(170 * grow)), height + 2);
  cairo_t* cr = canvas.cr;
  double footX = std::floor(85 * grow), footY = height;
  cairo_translate(cr, footX, footY);
  cairo_scale(cr, grow, grow);
  cairo_translate(cr, -footX, -footY);
  // Crown: overlapping clumps of leaves, each lit from the upper left; the
  // far clumps darker, drawn first.
  struct Clump {
    double x, y, r;
  };
  const Clump clumps[] = {{-40, 150, 34}, {40, 152, 34}, {-10, 120, 38}, {22, 118, 34}, {-48, 188, 32},
                          {46, 190, 33},  {0, 170, 44},  {-22, 206, 34}, {22, 208, 34}, {0, 208, 30}};
  Colour leafDark = rgb(0x1d4a18), leafMid = rgb(0x2f6d22), leafLit = rgb(0x5a9a34);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Clump& c : clumps) {
      double cx = footX + c.x, cy = footY - c.y;
      if (pass == 0) {
        Colour rim = leafDark;
        setColour(cr, rim);
        cairo_arc(cr, cx + 2, cy + 2, c.r + 1.5, 0, 2 * M_PI);
        cairo_fill(cr);
      } else {
        radial(cr, cx, cy, c.r, cx - c.r * 0.4, cy - c.r * 0.45, leafLit, leafMid);
      }
    }
  }
  // Leaf texture: small dark and light dabs over the crown.
  for (int i = 0; i < 420; ++i) {
    const Clump& c = clumps[hash(i, 1) % 10];
    double a = unit(hash(i, 2)) * 2 * M_PI, d = std::sqrt(unit(hash(i, 3))) * c.r * 0.95;
    double x = footX + c.x + std::cos(a) * d, y = footY - c.y + std::sin(a) * d;
    bool lit = (x - footX - c.x) + (y - footY + c.y) < -c.r * 0.3;
    Colour dab = lit ? rgb(0x77b548) : rgb(0x1f4f19);
    dab.a = 0.7;
    setColour(cr, dab);
    cairo_arc(cr, x, y, 1.4 + unit(hash(i, 4)) * 1.8, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // The crown as one volume: lit from the upper left, in shade toward the
  // lower right, over the clumps' own shading.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  cairo_pattern_t* volume = cairo_pattern_create_radial(footX - 30, footY - 200, 10, footX - 10, footY - 170, 110);
  cairo_pattern_add_color_stop_rgba(volume, 0, 1, 1, 0.85, 0.12);
  cairo_pattern_add_color_stop_rgba(volume, 0.45, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(volume, 1, 0.02, 0.08, 0.02, 0.45);
  cairo_set_source(cr, volume);
  cairo_paint(cr);
  cairo_pattern_destroy(volume);
  cairo_restore(cr);
  // Trunk and two boughs behind the crown, bark darker on the right.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
  cairo_pattern_t* bark = cairo_pattern_create_linear(footX - 9, 0, footX + 9, 0);
  cairo_pattern_add_color_stop_rgb(bark, 0, 0.50, 0.36, 0.24);
  cairo_pattern_add_color_stop_rgb(bark, 1, 0.24, 0.16, 0.10);
  cairo_set_source(cr, bark);
  cairo_move_to(cr, footX - 11, footY);
  cairo_curve_to(cr, footX - 6, footY - 10, footX - 6, footY - 60, footX - 5, footY - 110);
  cairo_line_to(cr, footX - 24, footY - 150);
  cairo_line_to(cr, footX - 19, footY - 152);
  cairo_line_to(cr, footX, footY - 125);
  cairo_line_to(cr, footX + 18, footY - 158);
  cairo_line_to(cr, footX + 23, footY - 155);
  cairo_line_to(cr, footX + 5, footY - 112);
  cairo_curve_to(cr, footX + 6, footY - 60, footX + 6, footY - 10, footX + 12, footY);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(bark);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  Picture picture = cropToContent(canvas, static_cast<int>(footX), static_cast<int>(footY), 0);
  freeCanvas(canvas);
  return picture;
}

// 1 unit high at 14 units: 36.6 pixels; drawn 38 high.
Picture drawBag() {
  Canvas canvas = makeCanvas(40, 44);
  cairo_t* cr = canvas.cr;
  double footX = 18, footY = 41;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The stand's leg, behind the bag.
  cairo_set_line_width(cr, 1.2);
  setColour(cr, rgb(0x303338));
  cairo_move_to(cr, footX + 10, footY - 1);
  cairo_line_to(cr, footX + 3, footY - 26);
  cairo_stroke(cr);
  // Club heads and shafts out of the top.
  const double heads[][3] = {{-5, -41, 0}, {-1, -43, 1}, {3, -42, 1}, {6, -40, 0}, {-3, -39, 2}};
  for (const auto& h : heads) {
    cairo_set_line_width(cr, 1.0);
    setColour(cr, rgb(0x9aa0a8));
    cairo_move_to(cr, footX + h[0] * 0.6, footY - 30);
    cairo_line_to(cr, footX + h[0], footY + h[1] + 3);
    cairo_stroke(cr);
    setColour(cr, h[2] == 2 ? rgb(0x202226) : rgb(0x6c727a));
    cairo_arc(cr, footX + h[0], footY + h[1] + 2, h[2] == 2 ? 2.4 : 1.8, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // The bag: a tube, navy with a red band, lit from the left.
  cairo_pattern_t* body = cairo_pattern_create_linear(footX - 7, 0, footX + 7, 0);
  cairo_pattern_add_color_stop_rgb(body, 0, 0.25, 0.33, 0.55);
  cairo_pattern_add_color_stop_rgb(body, 0.4, 0.16, 0.22, 0.42);
  cairo_pattern_add_color_stop_rgb(body, 1, 0.07, 0.10, 0.22);
  cairo_set_source(cr, body);
  cairo_move_to(cr, footX - 6.5, footY - 33);
  cairo_line_to(cr, footX + 6.5, footY - 33);
  cairo_line_to(cr, footX + 6, footY - 1.5);
  cairo_curve_to(cr, footX + 4, footY + 0.5, footX - 4, footY + 0.5, footX - 6, footY - 1.5);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  setColour(cr, rgb(0xc8302a));
  cairo_rectangle(cr, footX - 6.5, footY - 33, 13, 3.5);
  cairo_fill(cr);
  cairo_rectangle(cr, footX - 6.2, footY - 9, 12.4, 2.5);
  cairo_fill(cr);
  // A pocket and the strap.
  setColour(cr, rgb(0x0e1430));
  cairo_rectangle(cr, footX - 3.5, footY - 22, 6, 9);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.3);
  setColour(cr, rgb(0x1a1c20));
  cairo_move_to(cr, footX + 6, footY - 28);
  cairo_curve_to(cr, footX + 11, footY - 22, footX + 11, footY - 14, footX + 6, footY - 10);
  cairo_stroke(cr);
  Picture picture = cropToContent(canvas, static_cast<int>(footX), static_cast<int>(footY), 0);
  freeCanvas(canvas);
  return picture;
}

// The ball's height is 3640 units: 5 pixels at the aiming distance, never
// below 0.625 of the picture. Eight pixels makes both the same size, so
// the ball is 5 pixels at the ball and never smaller farther off.
Picture drawBall() {
  Canvas canvas = makeCanvas(8, 8);
  cairo_t* cr = canvas.cr;
  radial(cr, 4, 4, 3.9, 2.8, 2.6, rgb(0xffffff), rgb(0xa9adb4));
  Picture picture = cropToContent(canvas, 4, 8, 0);
  freeCanvas(canvas);
  picture.anchorY = 8;  // the bottom edge: the ball sits on the ground
  return picture;
}

// As tall as the ball's picture, so that the game, which scales both to
// the same height, shows them at the same scale; the ellipse itself is
// flat, as a round shadow seen from the camera's height is.
Picture drawBallShadow() {
  Canvas canvas = makeCanvas(8, 8);
  cairo_t* cr = canvas.cr;
  cairo_save(cr);
  cairo_translate(cr, 4, 4);
  cairo_scale(cr, 1, 0.45);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 4);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.08, 0.03, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.6, 0.05, 0.08, 0.03, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.08, 0.03, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 4, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  Picture picture;
  picture.canvas = canvas;  // kept whole: its height sets its scale
  picture.anchorX = 4;
  picture.anchorY = 4;
  return picture;
}
