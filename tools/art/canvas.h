// canvas.h -- a Cairo drawing surface for one picture, and its export as the image library will hold it.
#pragma once

#include <cairo.h>

#include <string>

// One picture being drawn: an ARGB32 Cairo image surface with its context.
// Drawing is in pixels, origin at the top-left corner.
struct Canvas {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0;
  int height = 0;
};

Canvas makeCanvas(int width, int height);
void freeCanvas(Canvas& canvas);

// A picture cut to the part that holds something, with the point that was
// (originX, originY) on the canvas as its anchor.
struct Picture {
  Canvas canvas;
  int anchorX = 0;
  int anchorY = 0;
  bool touchedEdge = false;  // the drawing reached the canvas's border: it may have been cut off
};

// Cuts out the smallest rectangle holding every pixel with coverage, widened
// to hold the origin point too (the anchor must lie inside the picture),
// plus margin pixels of air on each side.
Picture cropToContent(Canvas& canvas, int originX, int originY, int margin);
// The same cut without the widening: only the pixels with coverage, so the
// anchor may lie outside the picture (a picture drawn beside the point the
// game places it at), and the sprite's bounds are exactly what it shows.
Picture cropToInk(Canvas& canvas, int originX, int originY);

// Rounds every pixel to what the image library can hold: 8 coverage levels
// and 5 bits per colour channel. Done before saving so that what the contact
// sheet shows is what the game will draw, and the encoder's job is lossless.
void quantiseToLibrary(Canvas& canvas);

// Writes the canvas as a PNG with straight (not premultiplied) alpha, which
// is what Cairo writes; aborts the tool on failure.
void savePng(const Canvas& canvas, const std::string& path);

// Premultiplied ARGB of one pixel, and its straight-alpha colour channels.
uint32_t pixelAt(const Canvas& canvas, int x, int y);
void setPixel(Canvas& canvas, int x, int y, uint32_t argbStraight);

[[noreturn]] void fail(const std::string& message);
