// web_icons.cpp -- the browser page's icons, drawn from the window icon's scene: 192 and 512 pixels, a maskable one and the home-screen icon of iOS.
//
//   web_icons OUTPUT_DIR
//
// icon-192.png and icon-512.png are the window icon's rounded square. A
// maskable icon is cut to the launcher's own shape (a circle, a squircle)
// anywhere outside its middle 80 %, and iOS's home-screen icon
// (apple-touch-icon.png, 180 pixels) is rounded by the system and shows
// black where it is transparent: both are full squares of sky with the
// rounded square inside that safe middle.
#include <cairo.h>

#include <string>

#include "canvas.h"
#include "title.h"

namespace {

void saveIcon(int size, const std::string& path) {
  Canvas icon = drawIcon(size);
  savePng(icon, path);
  freeCanvas(icon);
}

void saveFullSquare(int size, const std::string& path) {
  Canvas canvas = makeCanvas(size, size);
  cairo_t* cr = canvas.cr;
  // The window icon's sky, from its top colour to its bottom one.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0x00 / 255.0, 0x59 / 255.0, 0x95 / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0x33 / 255.0, 0x99 / 255.0, 0xff / 255.0);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  int inner = size * 8 / 10, inset = (size - inner) / 2;
  Canvas middle = drawIcon(inner);
  cairo_surface_flush(middle.surface);
  cairo_set_source_surface(cr, middle.surface, inset, inset);
  cairo_paint(cr);
  freeCanvas(middle);
  savePng(canvas, path);
  freeCanvas(canvas);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: web_icons OUTPUT_DIR");
  std::string dir = std::string(argv[1]) + "/";
  saveIcon(192, dir + "icon-192.png");
  saveIcon(512, dir + "icon-512.png");
  saveFullSquare(512, dir + "icon-maskable-512.png");
  saveFullSquare(180, dir + "apple-touch-icon.png");
  return 0;
}
