// window_icon.cpp -- reading the icon PNG and handing it to SDL.
#include "sdl/window_icon.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "runtime/regular_file.h"

namespace {
// An icon larger than this is not an icon: refuse it rather than allocate for it.
constexpr png_uint_32 kMaxIconSide = 1024;
}  // namespace

bool loadIconPixels(const std::string& path, IconPixels* icon) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::FILE* file = openRegularFile(path);
  if (!file) return false;
  // libpng reads from the file it is given and leaves closing it to us.
  struct Closer {
    std::FILE* file;
    ~Closer() { std::fclose(file); }
  } closer{file};
  if (!png_image_begin_read_from_stdio(&image, file)) return false;
  if (image.width == 0 || image.height == 0 || image.width > kMaxIconSide || image.height > kMaxIconSide) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  icon->width = static_cast<int>(image.width);
  icon->height = static_cast<int>(image.height);
  icon->rgba = std::move(rgba);
  return true;
}

void setWindowIcon(SDL_Window* window, const std::string& path) {
  IconPixels icon;
  if (!window || !loadIconPixels(path, &icon)) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}
