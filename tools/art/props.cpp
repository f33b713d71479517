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

// The pin is 2 units high (about 6 ft). From the tees it stands 120 to 480
// units off, where 2 units project 8 to 2 pixels high; the game shows it at
// no less than 1/8 of its picture, so this 90-pixel picture gives a pin 11
// rows high from every tee and a flag 4 by 4, and the same 90 pixels when
// it is as near as the ball (11 1/3 units). At 1/8 the blit reads every
// eighth column, and always the one under the pin's foot (the sprite snaps
// to whole pixels, so the foot column lands on the anchor, or one short of
// it); the first column of a sprite that casts a shadow is not drawn. So
// the pole stands on the anchor, 2 pixels of white wide, with the flag
// flying to its left: the pole is then never that first column at any
// scale of 1/8 or more.
Picture drawFlag() {
  constexpr int kFoot = 88;          // the anchor's row: the pin's foot
  constexpr double kPoleX = 42;      // the pole's middle: white over columns 41 and 42
  constexpr double kFlagWidth = 39;  // from the pole's dark edge to the flag's tip
  Canvas canvas = makeCanvas(48, kFoot + 4);
  cairo_t* cr = canvas.cr;
  double footY = kFoot + 0.5;
  // The cup, a dark mouth at the pin's foot.
  cairo_save(cr);
  cairo_translate(cr, kPoleX, footY);
  cairo_scale(cr, 3.4, 1.4);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColour(cr, rgb(0x1a2410));
  cairo_fill(cr);
  // The pin: white with a dark edge, so it shows against sky and grass.
  setColour(cr, rgb(0x45474a));
  cairo_rectangle(cr, kPoleX - 2, 1, 4, footY - 1);
  cairo_fill(cr);
  setColour(cr, rgb(0xf4f1e6));
  cairo_rectangle(cr, kPoleX - 1, 1, 2, footY - 1);
  cairo_fill(cr);
  // The flag, waving a little, lit from the pole's side.
  double top = 2, h = 30, right = kPoleX - 2, w = kFlagWidth;
  cairo_move_to(cr, right, top);
  cairo_curve_to(cr, right - w * 0.35, top - 1.5, right - w * 0.65, top + 2.5, right - w, top + 1);
  cairo_line_to(cr, right - w + 2, top + h * 0.5 + 0.5);
  cairo_line_to(cr, right - w, top + h);
  cairo_curve_to(cr, right - w * 0.65, top + h + 1.5, right - w * 0.35, top + h - 2.5, right, top + h);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(right, 0, right - w, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.93, 0.16, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.80, 0.08, 0.08);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.92, 0.18, 0.14);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1.0);
  setColour(cr, rgb(0x6e0c0a));
  cairo_stroke(cr);
  Picture picture = cropToContent(canvas, static_cast<int>(kPoleX), kFoot, 0);
  freeCanvas(canvas);
  return picture;
}

// 6 2/3 units high at 14 units from the camera: 244 pixels on screen, drawn
// a pixel or two larger so that the game only ever shrinks it. It stands 4
// units left of the ball, 146 pixels left of the screen's middle, which is
// off a 176- or 240-wide screen, and the eye is 3 to 4 1/3 units over the
// ground. So it is a spruce whose boughs sweep down from its top to a unit
// over the ground, its foot off those screens: what a narrow screen shows
// of it is its right flank, falling from the sky at the screen's left edge
// toward the ground, a tree standing just out of view, not a crown floating
// in the sky. It reaches no nearer than 88 pixels to the middle (the line
// of play runs within 75 of it, to the doglegs' pins).
Picture drawTree() {
  const double onScreen = 218440.0 / 32768.0 * kPixelsPerUnitBesideTee;
  const int height = static_cast<int>(std::ceil(onScreen + 2));
  const double perUnit = height / (218440.0 / 32768.0);  // picture pixels per world unit
  constexpr double kLeftReach = 72, kRightReach = 57;  // the lowest boughs either side of the foot
  Canvas canvas = makeCanvas(static_cast<int>(kLeftReach + kRightReach) + 8, height + 2);
  cairo_t* cr = canvas.cr;
  const double footX = kLeftReach + 4, footY = height;
  const double skirt = footY - 1.0 * perUnit, top = footY - height + 1;
  // The trunk under the lowest boughs, darker on the right.
  cairo_pattern_t* bark = cairo_pattern_create_linear(footX - 5, 0, footX + 5, 0);
  cairo_pattern_add_color_stop_rgb(bark, 0, 0.50, 0.37, 0.26);
  cairo_pattern_add_color_stop_rgb(bark, 1, 0.24, 0.16, 0.10);
  cairo_set_source(cr, bark);
  cairo_move_to(cr, footX - 6, footY);
  cairo_line_to(cr, footX - 3, skirt - 20);
  cairo_line_to(cr, footX + 3, skirt - 20);
  cairo_line_to(cr, footX + 6, footY);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(bark);
  // Tiers of drooping boughs from the top down, each wider than the one
  // above it, the lowest reaching kLeftReach and kRightReach; each is dark
  // underneath and lit from the upper left.
  Colour lit = rgb(0x5a9a4c), mid = rgb(0x336a38), dark = rgb(0x1a4024);
  constexpr int kTiers = 8;
  for (int tier = 0; tier < kTiers; ++tier) {
    double f0 = static_cast<double>(tier) / kTiers, f1 = static_cast<double>(tier + 1) / kTiers;
    double apex = top + (skirt - top) * f0 * 0.92;
    double base = top + (skirt - top) * (0.12 + f1 * 0.88);
    double left = kLeftReach * (0.15 + 0.85 * f1), right = kRightReach * (0.15 + 0.85 * f1);
    cairo_move_to(cr, footX - left, base);
    constexpr int kPoints = 9;
    for (int p = 1; p <= kPoints; ++p) {
      double x = footX - left + (left + right) * p / kPoints;
      cairo_line_to(cr, x, base - (p % 2 ? 7.0 : 0.0) * (0.4 + f1));
    }
    // Full flanks, so that the tiers' outer ends join into one slanting
    // edge of foliage: a narrow screen shows only that edge.
    cairo_curve_to(cr, footX + right * 0.95, base - (base - apex) * 0.6, footX + right * 0.3, apex + 2, footX, apex);
    cairo_curve_to(cr, footX - left * 0.3, apex + 2, footX - left * 0.95, base - (base - apex) * 0.6, footX - left,
                   base);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(footX - left, apex, footX + right, base);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Needle dabs: lit ones on the left, shade on the right.
  for (int i = 0; i < 420; ++i) {
    double y = top + (skirt - top) * (0.05 + 0.93 * unit(hash(i, 2)));
    double f = (y - top) / (skirt - top);
    double x = footX + (unit(hash(i, 3)) * 2 - 1) * (unit(hash(i, 3)) < 0.5 ? kLeftReach : kRightReach) * f * 0.85;
    bool litSide = x < footX - 10 && unit(hash(i, 4)) < 0.7;
    Colour dab = litSide ? rgb(0x6fa84a) : rgb(0x0e2a16);
    dab.a = 0.65;
    setColour(cr, dab);
    cairo_arc(cr, x, y, 1.2 + unit(hash(i, 5)) * 1.4, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  Picture picture = cropToContent(canvas, static_cast<int>(footX), static_cast<int>(footY), 0);
  freeCanvas(canvas);
  return picture;
}

// 1 unit high at 14 units: 36.6 pixels; drawn 42 high. It stands 3 1/3
// units right of the ball, 122 pixels right of the screen's middle: past
// the edge of a 176-wide screen (88 each side) and at the edge of a
// 240-wide one. So the picture is drawn beside the point the game places it
// at: its anchor lies 58 screen pixels right of the bag's middle, and the
// bag shows 64 pixels right of the middle on every screen, clear of the
// golfer, the ball and the aim line, whole at 176 wide.
Picture drawBag() {
  constexpr double kDrawnLeftOfItsPlace = 58;  // screen pixels at 14 units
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
  Picture picture = cropToInk(canvas, static_cast<int>(footX), static_cast<int>(footY));
  freeCanvas(canvas);
  // The game scales the whole picture to 1 unit high.
  const double screenPerPicture = kPixelsPerUnitBesideTee / picture.canvas.height;
  picture.anchorX += static_cast<int>(std::lround(kDrawnLeftOfItsPlace / screenPerPicture));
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
