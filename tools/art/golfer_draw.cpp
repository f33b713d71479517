// golfer_draw.cpp -- paints one golfer frame: his skeleton seen through the course view's camera, limbs and clothes in Cairo.
#include "golfer_draw.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "view.h"

namespace {

// The drawing canvas, with the ball at (kOriginX, kOriginY); frames are cut
// to what they hold afterwards.
constexpr int kCanvasWidth = 240;
constexpr int kCanvasHeight = 200;
constexpr double kOriginX = 150;
constexpr double kOriginY = 170;
// Outlines are the part's own colour darkened: readable over grass without
// the hard black edge that makes small figures look like stickers.
constexpr double kOutlineShade = 0.42;
constexpr double kOutlineWidth = 1.3;

struct Point {
  double x, y;
};

// The course view's pinhole: no pitch (the horizon row just moves), so
// verticals stay vertical.
Point project(Vec3 p) {
  double depth = p.z + kCameraDistance;
  double ballRow = kFocalLength * kEyeHeight / kCameraDistance;
  return {kOriginX + kFocalLength * p.x / depth, kOriginY + kFocalLength * (kEyeHeight - p.y) / depth - ballRow};
}

double pixelsAt(Vec3 p) { return kFocalLength / (p.z + kCameraDistance); }

struct Part {
  double depth;
  std::function<void(cairo_t*)> paint;
};

void strokeLine(cairo_t* cr, Point a, Point b, double width, const Colour& colour) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  setColour(cr, colour);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_stroke(cr);
}

// A limb: outline, fill, and a thin highlight on the side toward the light
// (upper left), which gives the round look at no cost in colours.
void limb(cairo_t* cr, Vec3 a3, Vec3 b3, double width, const Colour& colour) {
  Point a = project(a3), b = project(b3);
  double w = width * pixelsAt((a3 + b3) * 0.5);
  strokeLine(cr, a, b, w + kOutlineWidth, shadeColour(colour, kOutlineShade));
  strokeLine(cr, a, b, w, colour);
  double dx = b.x - a.x, dy = b.y - a.y, n = std::hypot(dx, dy);
  if (n < 0.5 || w < 2.5) return;
  double ox = dy / n, oy = -dx / n;  // the normal pointing up-left
  if (ox + oy > 0) ox = -ox, oy = -oy;
  double off = w * 0.22;
  Colour light = shadeColour(colour, 1.25);
  light.a = 0.6;
  strokeLine(cr, {a.x + ox * off, a.y + oy * off}, {b.x + ox * off, b.y + oy * off}, w * 0.3, light);
}

void disc(cairo_t* cr, Vec3 c3, double radius, const Colour& colour) {
  Point c = project(c3);
  double r = radius * pixelsAt(c3);
  setColour(cr, shadeColour(colour, kOutlineShade));
  cairo_arc(cr, c.x, c.y, r + kOutlineWidth / 2, 0, 2 * M_PI);
  cairo_fill(cr);
  setColour(cr, colour);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Points round an ellipse in 3D (centre, two half-axes).
void ring(std::vector<Point>& out, Vec3 centre, Vec3 a, Vec3 b) {
  for (int i = 0; i < 20; ++i) {
    double t = i * 2 * M_PI / 20;
    out.push_back(project(centre + a * std::cos(t) + b * std::sin(t)));
  }
}

std::vector<Point> convexHull(std::vector<Point> p) {
  std::sort(p.begin(), p.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto turn = [](Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Point> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && turn(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
    hull[k++] = p[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}

// A solid of the body drawn as the outline of its cross-sections: the
// convex hull shows its true width from any turn of the body.
void solid(cairo_t* cr, const std::vector<Point>& points, const Colour& colour) {
  std::vector<Point> hull = convexHull(points);
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (Point q : hull) {
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  cairo_new_path(cr);
  for (Point q : hull) cairo_line_to(cr, q.x, q.y);
  cairo_close_path(cr);
  setColour(cr, shadeColour(colour, kOutlineShade));
  cairo_set_line_width(cr, kOutlineWidth * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* light = cairo_pattern_create_linear(x0, y0, x1, y1);
  Colour lit = shadeColour(colour, 1.15), dark = shadeColour(colour, 0.78);
  cairo_pattern_add_color_stop_rgb(light, 0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(light, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, light);
  cairo_fill(cr);
  cairo_pattern_destroy(light);
}

void head(cairo_t* cr, const Build& b, const Skeleton& k) {
  double s = b.scale;
  Point c = project(k.headCentre);
  double r = b.headRadius * s * pixelsAt(k.headCentre);
  Point f = project(k.headCentre + k.face * (b.headRadius * s));
  Point u = project(k.headCentre + k.up * (b.headRadius * s));
  double fx = f.x - c.x, fy = f.y - c.y, ux = u.x - c.x, uy = u.y - c.y;
  Colour hairDark = shadeColour(b.hair, kOutlineShade);
  if (b.ponytail) {
    // Tied at the back of the crown, hanging toward the ground.
    Point tie{c.x - fx * 0.8 + ux * 0.35, c.y - fy * 0.8 + uy * 0.35};
    Point end{tie.x - fx * 0.35, tie.y + r * 1.5};
    strokeLine(cr, tie, end, r * 0.75 + kOutlineWidth, hairDark);
    strokeLine(cr, tie, end, r * 0.75, b.hair);
  }
  setColour(cr, shadeColour(b.skin, kOutlineShade));
  cairo_arc(cr, c.x, c.y, r + kOutlineWidth / 2, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  cairo_clip(cr);
  setColour(cr, b.skin);
  cairo_paint(cr);
  // Hair over the back of the head: what is left of skin is the face side.
  setColour(cr, b.hair);
  double back = b.ponytail ? 0.45 : 0.6;
  cairo_arc(cr, c.x - fx * back, c.y - fy * back, r * 1.02, 0, 2 * M_PI);
  cairo_fill(cr);
  if (b.cap) {
    // The crown of the cap: the head above a line across it.
    setColour(cr, b.hat);
    cairo_move_to(cr, c.x + uy * 3 + ux * 0.05, c.y - ux * 3 + uy * 0.05);
    cairo_line_to(cr, c.x - uy * 3 + ux * 0.05, c.y + ux * 3 + uy * 0.05);
    cairo_line_to(cr, c.x - uy * 3 + ux * 3, c.y + ux * 3 + uy * 3);
    cairo_line_to(cr, c.x + uy * 3 + ux * 3, c.y - ux * 3 + uy * 3);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else {
    // A visor's band round the head.
    strokeLine(cr, {c.x + uy * 2 + ux * 0.25, c.y - ux * 2 + uy * 0.25},
               {c.x - uy * 2 + ux * 0.25, c.y + ux * 2 + uy * 0.25}, r * 0.28, b.hat);
  }
  cairo_restore(cr);
  // The brim, out over the face.
  Point b0{c.x + fx * 0.35 + ux * 0.2, c.y + fy * 0.35 + uy * 0.2};
  Point b1{c.x + fx * 1.3 + ux * 0.12, c.y + fy * 1.3 + uy * 0.12};
  strokeLine(cr, b0, b1, r * 0.32 + kOutlineWidth, shadeColour(b.hat, 0.55));
  strokeLine(cr, b0, b1, r * 0.32, b.hat);
}

}  // namespace

Picture drawGolferFrame(const Build& b, const Skeleton& k, const std::vector<Vec3>& streak) {
  Canvas canvas = makeCanvas(kCanvasWidth, kCanvasHeight);
  cairo_t* cr = canvas.cr;
  // The swoosh: a pale band along the club head's way, fading toward its
  // start and widening toward the club, behind the golfer.
  for (size_t i = 1; i < streak.size(); ++i) {
    double t = static_cast<double>(i) / (streak.size() - 1);
    Point a = project(streak[i - 1]), c = project(streak[i]);
    strokeLine(cr, a, c, 1.0 + 2.5 * t, Colour{0.95, 0.97, 1.0, 0.12 + 0.33 * t});
  }
  double s = b.scale;
  std::vector<Part> parts;
  auto depthOf = [](Vec3 p) { return p.z; };

  // Legs: trousers to the shoe, or bare legs under a skirt with white socks.
  auto leg = [&](Vec3 hip, Vec3 knee, Vec3 ankle, Vec3 toe) {
    Colour upper = b.skirt ? b.skin : b.trousers;
    // Under a skirt the thigh starts below the hem's top: its round end at
    // the hip joint would show behind the skirt.
    Vec3 top = b.skirt ? hip + (knee - hip) * 0.35 : hip;
    parts.push_back({depthOf((hip + knee) * 0.5), [=, &b](cairo_t* c) {
                       limb(c, top, knee, b.thighWidth * s, upper);
                     }});
    parts.push_back({depthOf((knee + ankle) * 0.5), [=, &b](cairo_t* c) {
                       limb(c, knee, ankle, b.shinWidth * s, upper);
                       if (b.skirt) limb(c, ankle + (knee - ankle) * 0.12, ankle, b.shinWidth * s * 1.05, b.shoes);
                       Vec3 heel = ankle + Vec3{-0.05, -0.035, 0} * s;
                       limb(c, heel, toe, 0.085 * s, b.shoes);
                     }});
  };
  leg(k.leadHip, k.leadKnee, k.leadAnkle, k.leadToe);
  leg(k.trailHip, k.trailKnee, k.trailAnkle, k.trailToe);

  // Hips: trousers' seat, or a skirt flaring to a hem above the knees.
  Vec3 waist = k.pelvis + k.spine * (0.1 * s);
  // Drawn over the tops of both thighs, which it covers.
  parts.push_back({depthOf(k.pelvis) - 0.25, [=, &b](cairo_t* c) {
                     std::vector<Point> pts;
                     ring(pts, waist, k.hipSide * (b.waistHalf * s), k.hipFront * (b.waistDepth * s));
                     if (b.skirt) {
                       // The hem follows the thighs, a little under half way to the knees.
                       Vec3 hem = k.pelvis + ((k.leadKnee + k.trailKnee) * 0.5 - k.pelvis) * 0.45;
                       ring(pts, hem, k.hipSide * (b.waistHalf * 1.3 * s), k.hipFront * (b.waistDepth * 1.2 * s));
                     } else {
                       ring(pts, k.leadHip - Vec3{0, 0.05, 0} * s, k.hipSide * (b.thighWidth * 0.5 * s),
                            k.hipFront * (b.thighWidth * 0.55 * s));
                       ring(pts, k.trailHip - Vec3{0, 0.05, 0} * s, k.hipSide * (b.thighWidth * 0.5 * s),
                            k.hipFront * (b.thighWidth * 0.55 * s));
                     }
                     solid(c, pts, b.trousers);
                   }});

  // Torso: shoulders, chest and waist cross-sections; a belt at the waist.
  parts.push_back({depthOf(k.neck * 0.5 + k.pelvis * 0.5) + 0.06, [=, &b](cairo_t* c) {
                     std::vector<Point> pts;
                     Vec3 shoulders = k.neck - k.spine * (0.06 * s);
                     ring(pts, shoulders, k.chestSide * ((b.shoulderHalf + 0.03) * s), k.chestFront * (b.chestDepth * 0.8 * s));
                     ring(pts, k.neck - k.spine * (0.22 * s) + k.chestFront * (0.01 * s), k.chestSide * (b.shoulderHalf * s),
                          k.chestFront * (b.chestDepth * s));
                     Vec3 side = normalised(k.chestSide + k.hipSide), front = normalised(k.chestFront + k.hipFront);
                     ring(pts, waist + k.spine * (0.04 * s), side * (b.waistHalf * s), front * (b.waistDepth * s));
                     solid(c, pts, b.shirt);
                     if (!b.skirt) {
                       Point l = project(waist + k.spine * (0.02 * s) + k.hipFront * (b.waistDepth * s));
                       Point r = project(waist + k.spine * (0.02 * s) - k.hipFront * (b.waistDepth * s));
                       strokeLine(c, l, r, 1.4, b.belt);
                     }
                   }});
  // Neck.
  parts.push_back({depthOf(k.neck) + 0.02, [=, &b](cairo_t* c) {
                     limb(c, k.neck - k.spine * (0.03 * s), k.headCentre - (k.headCentre - k.neck) * 0.4, 0.075 * s, b.skin);
                   }});
  parts.push_back({depthOf(k.headCentre) - 0.02, [=, &b](cairo_t* c) { head(c, b, k); }});

  // Arms: short sleeves, then skin; the lead hand gloved.
  auto arm = [&](Vec3 shoulder, Vec3 elbow, Vec3 hand, const Colour& handColour, double bias) {
    parts.push_back({depthOf((shoulder + elbow) * 0.5) + bias, [=, &b](cairo_t* c) {
                       Vec3 sleeve = shoulder + (elbow - shoulder) * 0.5;
                       limb(c, sleeve, elbow, b.upperArmWidth * s * 0.92, b.skin);
                       limb(c, shoulder, sleeve, b.upperArmWidth * s * 1.15, b.shirt);
                     }});
    parts.push_back({depthOf((elbow + hand) * 0.5) + bias, [=, &b](cairo_t* c) {
                       limb(c, elbow, hand, b.foreArmWidth * s, b.skin);
                       disc(c, hand, 0.04 * s, handColour);
                     }});
  };
  arm(k.leadShoulder, k.leadElbow, k.leadHand, b.glove, 0.0);
  arm(k.trailShoulder, k.trailElbow, k.trailHand, b.skin, -0.01);

  // The club: a black grip, a steel shaft, a dark head along the blade.
  Vec3 toe = k.bladeDirection;
  parts.push_back({depthOf((k.gripEnd + k.clubHead) * 0.5) + 0.005, [=](cairo_t* c) {
                     Colour steel{0.74, 0.76, 0.80, 1}, grip{0.12, 0.12, 0.13, 1}, metal{0.30, 0.32, 0.35, 1};
                     Point g = project(k.gripEnd), m = project(k.gripEnd + k.clubDirection * 0.2), h = project(k.clubHead);
                     strokeLine(c, m, h, 2.0, shadeColour(steel, 0.5));
                     strokeLine(c, m, h, 1.0, steel);
                     strokeLine(c, g, m, 2.2, grip);
                     Point h0 = project(k.clubHead - toe * 0.01), h1 = project(k.clubHead + toe * 0.075);
                     strokeLine(c, h0, h1, 3.0, shadeColour(metal, 0.6));
                     strokeLine(c, h0, h1, 2.0, metal);
                   }});

  // Far parts first: the camera looks along +z.
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.depth > b.depth; });
  for (const Part& part : parts) part.paint(cr);

  Picture picture = cropToContent(canvas, static_cast<int>(kOriginX), static_cast<int>(kOriginY), 1);
  freeCanvas(canvas);
  if (picture.touchedEdge) fail("a golfer frame reaches the edge of its canvas: a pose out of range?");
  return picture;
}
