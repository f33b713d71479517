// swf_preview.cpp -- draws SWF shapes through the game's reader and polygon sprite into PNG files, to look at them.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "course/vpolyn.h"
#include "course/vswf.h"
#include "runtime/input_stream.h"
#include "swf/swf_writer.h"

namespace {

struct Image {
  Image(int32_t w, int32_t h, int32_t background) : width(w), height(h), pixels(w * h) {
    for (int32_t i = 0; i < w * h; ++i) pixels[i] = background;
  }
  int32_t width, height;
  IntArray pixels;
};

bool writePng(const std::string& path, const Image& image, int zoom) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, image.width * zoom, image.height * zoom, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(image.width * zoom * 3));
  for (int32_t y = 0; y < image.height * zoom; ++y) {
    for (int32_t x = 0; x < image.width * zoom; ++x) {
      int32_t p = image.pixels[(y / zoom) * image.width + x / zoom];
      row[static_cast<size_t>(x * 3)] = static_cast<png_byte>(p >> 16);
      row[static_cast<size_t>(x * 3 + 1)] = static_cast<png_byte>(p >> 8);
      row[static_cast<size_t>(x * 3 + 2)] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// Reads the file into a polygon of the given size, turned by angle.
Ref<Vpolyn> readShape(const char* path, int32_t w, int32_t h, int32_t paletteSize, int32_t angle) {
  Ref<Vpolyn> poly = make<Vpolyn>();
  poly->init(w, h, 48, paletteSize);
  Ref<InputStream> input = InputStream::openPath(path);
  if (!input) {
    std::fprintf(stderr, "swf_preview: cannot open %s\n", path);
    return nullptr;
  }
  Ref<Vswf> reader = make<Vswf>();
  reader->target = poly;
  reader->readStream(input, angle);
  return poly;
}

// Draws the polygon with its top-left corner at (x, y) of the image.
void drawAt(Vpolyn& poly, Image& image, int32_t x, int32_t y, Fixed scale) {
  poly.computeBounds(x << 15, y << 15, scale);
  int32_t r = poly.right < image.width ? poly.right : image.width;
  int32_t b = poly.bottom < image.height ? poly.bottom : image.height;
  if (poly.left < r && poly.top < b) poly.draw(image.pixels, image.width, image.height, poly.left, poly.top, r, b);
}

// The HUD panel: teal 0x80008080 half blended over the green of the course.
constexpr int32_t kHudOverCourse = ((0x3C8C3C >> 1) & 0x7F7F7F) + ((0x008080 >> 1) & 0x7F7F7F);

// The arrow at the 8 eighth turns, as the HUD shows it.
int previewArrow(const char* path, const char* out) {
  Image image(8 * 28 + 4, 32, kHudOverCourse);
  for (int k = 0; k < 8; ++k) {
    Ref<Vpolyn> arrow = readShape(path, 24, 24, 2, k * 0x1000);
    if (!arrow) return 1;
    drawAt(*arrow, image, 4 + 28 * k, 4, 0x8000);
  }
  return writePng(out, image, 8) ? 0 : 1;
}

// A drawing with curves, 64 x 64: a rounded disc of four quadratic quarters
// with a white drop cut into it, and a blue arch beside it.
std::vector<uint8_t> curvesDrawing() {
  constexpr int32_t u = 16;  // file units per pixel
  swf::Shape shape;
  shape.fills = {{0xE0, 0x40, 0x40, 0xFF}, {0x40, 0x60, 0xE0, 0xFF}, {0xF0, 0xF0, 0xF0, 0xFF}};
  // Disc of radius 20 about (24, 24): fill 1 inside, clockwise on the screen.
  swf::Boundary disc;
  disc.leftFill = 0;
  disc.rightFill = 1;
  disc.startX = 24 * u;
  disc.startY = 4 * u;
  disc.segments = {{44 * u, 24 * u, true, 44 * u, 4 * u},
                   {24 * u, 44 * u, true, 44 * u, 44 * u},
                   {4 * u, 24 * u, true, 4 * u, 44 * u},
                   {24 * u, 4 * u, true, 4 * u, 4 * u}};
  shape.boundaries.push_back(disc);
  // A small white triangle with a curved side inside the disc.
  swf::Boundary drop;
  drop.leftFill = 1;
  drop.rightFill = 3;
  drop.startX = 24 * u;
  drop.startY = 12 * u;
  drop.segments = {{32 * u, 30 * u, true, 36 * u, 18 * u}, {16 * u, 30 * u}, {24 * u, 12 * u, true, 12 * u, 18 * u}};
  shape.boundaries.push_back(drop);
  // An arc outside the disc, fill 2, between (48, 40) and (62, 62).
  swf::Boundary arc;
  arc.leftFill = 0;
  arc.rightFill = 2;
  arc.startX = 48 * u;
  arc.startY = 46 * u;
  arc.segments = {{62 * u, 46 * u, true, 55 * u, 36 * u}, {62 * u, 62 * u}, {48 * u, 62 * u, true, 55 * u, 52 * u},
                  {48 * u, 46 * u}};
  shape.boundaries.push_back(arc);
  swf::Movie movie(swf::Rect{0, 64 * u, 0, 64 * u});
  movie.addShape(shape);
  return movie.bytes();
}

// The curves drawing at scales 1, 2 and 0.5, side by side.
int previewCurves(const char* out) {
  const char* path = "/tmp/tolvane-swf-preview-curves";
  if (!swf::saveFile(path, curvesDrawing())) return 1;
  Ref<Vpolyn> poly = readShape(path, 64, 64, 8, 0);
  std::remove(path);
  if (!poly) return 1;
  Image image(4 + 64 + 4 + 128 + 4 + 32 + 4, 136, 0x202020);
  drawAt(*poly, image, 4, 4, 0x8000);
  drawAt(*poly, image, 72, 4, 0x10000);
  drawAt(*poly, image, 204, 4, 0x4000);
  return writePng(out, image, 3) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "arrow") == 0) return previewArrow(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "curves") == 0) return previewCurves(argv[2]);
  std::fprintf(stderr, "usage: swf_preview arrow ARROW_FILE OUT.png | swf_preview curves OUT.png\n");
  return 2;
}
