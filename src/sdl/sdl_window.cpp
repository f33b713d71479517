// sdl_window.cpp -- window creation, and the window surface (or on hi-DPI screens the texture) the frames are shown through.
#include "sdl/sdl_window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Whether the window can be made fullscreen the usual way, through the
// window manager. On X that needs a manager that names itself on the root
// window and says it knows the fullscreen state; without one (a bare X
// server) the request is lost, while SDL goes on as if the window had the
// screen's size. Not on X: SDL's own way is trusted.
bool windowManagerFullscreens(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  Window root = DefaultRootWindow(display);
  auto windowProperty = [&](const char* name, Atom type, long items, std::vector<unsigned long>* values) {
    Atom property = XInternAtom(display, name, True);
    if (property == 0) return false;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool ok = XGetWindowProperty(display, root, property, 0, items, False, type, &actualType, &format, &count, &after,
                                 &data) == Success &&
              data && format == 32;
    if (ok) {
      const long* longs = reinterpret_cast<const long*>(data);
      values->assign(longs, longs + count);
    }
    if (data) XFree(data);
    return ok && !values->empty();
  };
  std::vector<unsigned long> check, supported;
  if (!windowProperty("_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1, &check)) return false;
  if (!windowProperty("_NET_SUPPORTED", XA_ATOM, 1024, &supported)) return false;
  Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  return fullscreen != 0 && std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
}

}  // namespace

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::open(const ShellOptions& options, std::string* error) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Tolvane", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options.windowWidth,
                             options.windowHeight, flags);
  if (!window_) {
    *error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  // The window's own surface when its pixels are the window's coordinates
  // and 32-bit RGB: then a changed rectangle costs its own pixels and no
  // more, with no 3D driver in between.
  int pixelWidth = 0, pixelHeight = 0, windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSizeInPixels(window_, &pixelWidth, &pixelHeight);
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  Uint32 format = SDL_GetWindowPixelFormat(window_);
  if (pixelWidth == windowWidth && pixelHeight == windowHeight &&
      (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)) {
    // The driver's own framebuffer (shared memory on X11), not one that SDL
    // keeps in a 3D texture: that would draw the whole window each time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface_ = SDL_GetWindowSurface(window_);
  }
  if (surface_ && (surface_->format->format == SDL_PIXELFORMAT_RGB888 ||
                   surface_->format->format == SDL_PIXELFORMAT_ARGB8888)) {
    surfaceHasAlpha_ = surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
    layout_.windowWidth = layout_.drawableWidth = windowWidth;
    layout_.windowHeight = layout_.drawableHeight = windowHeight;
    layout_.scale = pixelScale(options, layout_.drawableWidth);
    SDL_SetWindowMinimumSize(window_, kMinGameSide * layout_.scale, kMinGameSide * layout_.scale);
    SDL_FillRect(surface_, nullptr, surfaceHasAlpha_ ? 0xFF000000u : 0);
    SDL_UpdateWindowSurface(window_);
    return true;
  }
  surface_ = nullptr;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    *error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  resized();
  layout_.scale = pixelScale(options, layout_.drawableWidth);
  // In window coordinates, which are never more than drawable pixels: the
  // game's 128 x 128 at this scale always fits.
  SDL_SetWindowMinimumSize(window_, kMinGameSide * layout_.scale, kMinGameSide * layout_.scale);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

void SdlWindow::resized() {
  SDL_GetWindowSize(window_, &layout_.windowWidth, &layout_.windowHeight);
  if (!renderer_) {
    // A new size gives the window a new surface: fetched, cleared and
    // filled with the whole picture at the next present.
    surface_ = nullptr;
    layout_.drawableWidth = layout_.windowWidth;
    layout_.drawableHeight = layout_.windowHeight;
    return;
  }
  // The renderer's output is the drawable: larger than the window on a hi-DPI screen.
  if (SDL_GetRendererOutputSize(renderer_, &layout_.drawableWidth, &layout_.drawableHeight) != 0) {
    layout_.drawableWidth = layout_.windowWidth;
    layout_.drawableHeight = layout_.windowHeight;
  }
}

bool SdlWindow::isFullscreen() const {
  return screenSized_ ||
         (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::toggleFullscreen() {
  if (screenSized_) {
    // Back to the window as it was.
    screenSized_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedRect_.w, windowedRect_.h);
    SDL_SetWindowPosition(window_, windowedRect_.x, windowedRect_.y);
    return;
  }
  if (isFullscreen() || windowManagerFullscreens(window_)) {
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  // No one to grant a fullscreen state: a window without a frame, as large
  // as the screen it is on, which the X server sizes itself.
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) != 0) return;
  SDL_GetWindowPosition(window_, &windowedRect_.x, &windowedRect_.y);
  SDL_GetWindowSize(window_, &windowedRect_.w, &windowedRect_.h);
  screenSized_ = true;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, screen.x, screen.y);
  SDL_SetWindowSize(window_, screen.w, screen.h);
}

void SdlWindow::exposed(PresentBuffer& frames) {
  if (renderer_) {
    present(frames);
  } else if (surface_) {
    presentToSurface(frames, false);
    SDL_UpdateWindowSurface(window_);
  } else {
    presentToSurface(frames, true);
  }
}

void SdlWindow::copyScaled(const int32_t* pixels, int32_t width, PixelRect region) {
  const int s = layout_.scale;
  const int32_t right = std::min(region.right * s, surface_->w);
  const int32_t bottom = std::min(region.bottom * s, surface_->h);
  const int32_t left = region.left * s;
  if (left >= right) return;
  const uint32_t opaque = surfaceHasAlpha_ ? 0xFF000000u : 0;
  uint8_t* base = static_cast<uint8_t*>(surface_->pixels);
  const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(uint32_t);
  for (int32_t y = region.top * s; y < bottom; y += s) {
    // One game row widened into the surface row, then copied down to the
    // scale's other rows. The top byte (the depth byte) never shows.
    uint32_t* out = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * surface_->pitch) + left;
    const int32_t* in = pixels + static_cast<size_t>(y / s) * width;
    for (int32_t x = left; x < right; ++x) *out++ = (static_cast<uint32_t>(in[x / s]) & 0xFFFFFFu) | opaque;
    const uint8_t* first = base + static_cast<size_t>(y) * surface_->pitch + static_cast<size_t>(left) * 4;
    for (int32_t k = 1; k < s && y + k < bottom; ++k) {
      std::memcpy(base + static_cast<size_t>(y + k) * surface_->pitch + static_cast<size_t>(left) * 4, first, rowBytes);
    }
  }
}

void SdlWindow::presentToSurface(PresentBuffer& frames, bool everything) {
  bool fresh = !surface_;
  if (fresh) {
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return;
    everything = true;
  }
  SDL_Rect shown{0, 0, 0, 0};
  auto upload = [&](const int32_t* pixels, int32_t width, int32_t height, PixelRect region) {
    if (width != textureWidth_ || height != textureHeight_) {
      // A new game size: the part of the window it no longer covers goes black.
      fresh = true;
      textureWidth_ = width;
      textureHeight_ = height;
    }
    if (fresh) SDL_FillRect(surface_, nullptr, surfaceHasAlpha_ ? 0xFF000000u : 0);
    if (fresh) region = PixelRect{0, 0, width, height};
    copyScaled(pixels, width, region);
    int s = layout_.scale;
    shown = SDL_Rect{region.left * s, region.top * s, (region.right - region.left) * s,
                     (region.bottom - region.top) * s};
  };
  bool any = everything ? frames.takeAll(upload) : frames.takePending(upload);
  if (fresh) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  if (!any) return;
  // Only the changed rectangle goes to the screen, clipped to the window.
  SDL_Rect all{0, 0, surface_->w, surface_->h};
  SDL_Rect clipped;
  if (SDL_IntersectRect(&shown, &all, &clipped)) SDL_UpdateWindowSurfaceRects(window_, &clipped, 1);
}

void SdlWindow::present(PresentBuffer& frames) {
  if (!renderer_) {
    presentToSurface(frames, false);
    return;
  }
  frames.takePending([this](const int32_t* pixels, int32_t width, int32_t height, PixelRect region) {
    if (!texture_ || width != textureWidth_ || height != textureHeight_) {
      // A new game size: the present buffer made all of it pending.
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
      if (!texture_) return;
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      textureWidth_ = width;
      textureHeight_ = height;
    }
    // The framebuffer's top byte is the depth byte; RGB888 ignores it.
    SDL_Rect rect{region.left, region.top, region.right - region.left, region.bottom - region.top};
    SDL_UpdateTexture(texture_, &rect, pixels + static_cast<size_t>(region.top) * width + region.left,
                      width * static_cast<int>(sizeof(int32_t)));
  });
  draw();
  SDL_RenderPresent(renderer_);
}

void SdlWindow::draw() {
  SDL_RenderClear(renderer_);
  if (texture_) {
    // Whole drawable pixels per game pixel from the top-left corner: square
    // and sharp, and what is left over at the right and bottom stays black.
    SDL_Rect target{0, 0, textureWidth_ * layout_.scale, textureHeight_ * layout_.scale};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
}

bool SdlWindow::readBack(std::vector<uint32_t>* pixels, int* width, int* height) {
  if (!renderer_) {
    if (!surface_) return false;
    *width = surface_->w;
    *height = surface_->h;
    pixels->assign(static_cast<size_t>(*width) * static_cast<size_t>(*height), 0);
    for (int y = 0; y < *height; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                              static_cast<size_t>(y) * surface_->pitch);
      for (int x = 0; x < *width; ++x) (*pixels)[static_cast<size_t>(y) * *width + x] = row[x] & 0xFFFFFFu;
    }
    return true;
  }
  if (SDL_GetRendererOutputSize(renderer_, width, height) != 0) return false;
  pixels->assign(static_cast<size_t>(*width) * static_cast<size_t>(*height), 0);
  draw();
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels->data(),
                                 *width * static_cast<int>(sizeof(uint32_t))) == 0;
  SDL_RenderPresent(renderer_);
  return ok;
}
