// sdl_window.cpp -- window creation and the texture the game's frames are shown through.
#include "shell/sdl_window.h"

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
  // The renderer's output is the drawable: larger than the window on a hi-DPI screen.
  if (SDL_GetRendererOutputSize(renderer_, &layout_.drawableWidth, &layout_.drawableHeight) != 0) {
    layout_.drawableWidth = layout_.windowWidth;
    layout_.drawableHeight = layout_.windowHeight;
  }
}

bool SdlWindow::isFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::toggleFullscreen() {
  SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::present(PresentBuffer& frames) {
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
  if (SDL_GetRendererOutputSize(renderer_, width, height) != 0) return false;
  pixels->assign(static_cast<size_t>(*width) * static_cast<size_t>(*height), 0);
  draw();
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels->data(),
                                 *width * static_cast<int>(sizeof(uint32_t))) == 0;
  SDL_RenderPresent(renderer_);
  return ok;
}
