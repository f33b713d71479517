// sdl_window.h -- the game's one window: creation, the pixel scale, and presenting the frames the game thread handed over.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sdl/present_buffer.h"
#include "session/shell_options.h"
#include "session/window_layout.h"

class SdlWindow {
 public:
  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Creates the resizable, hi-DPI-aware window "Tolvane" (fullscreen at the
  // desktop's resolution with --fullscreen), takes its own surface or, on a
  // hi-DPI screen, makes a renderer for it, and fixes the
  // pixel scale from the drawable's width once (later sizes never change it).
  // Window thread, after SDL's video is up. False with a one-line reason.
  bool open(const ShellOptions& options, std::string* error);

  int scale() const { return layout_.scale; }
  // The game size for the drawable's size: divided by the scale, never below
  // 128 on either side (the game divides by its height).
  int gameWidth() const { return layout_.gameWidth(); }
  int gameHeight() const { return layout_.gameHeight(); }
  // The sizes last read, for mapping mouse positions to game pixels.
  const WindowLayout& layout() const { return layout_; }
  // A size event: reads the window's size and its drawable's size again.
  void resized();
  // F11 or Alt+Enter: fullscreen at the desktop's resolution, or back to the
  // window. Without a window manager that grants fullscreen (a bare X
  // server), a frameless window the size of the screen instead. The size
  // event that follows resizes the game.
  void toggleFullscreen();
  bool isFullscreen() const;

  // Window thread: shows what the game thread left pending, scaled with
  // nearest neighbours; the rest of the window stays black. On an ordinary
  // screen the pixels go straight into the window's own surface and only the
  // changed rectangle is sent to the screen; on a hi-DPI screen they go
  // through a streaming texture and the renderer shows the whole picture.
  void present(PresentBuffer& frames);
  // The window was uncovered: shows all of the picture again.
  void exposed(PresentBuffer& frames);

  // Window thread: draws the picture again and reads the window's pixels
  // back as 0x00RRGGBB (for tests and screenshots of the window).
  bool readBack(std::vector<uint32_t>* pixels, int* width, int* height);

  SDL_Window* window() const { return window_; }
  // The game size of the frames shown so far (0 before the first).
  int textureWidth() const { return textureWidth_; }
  int textureHeight() const { return textureHeight_; }

 private:
  // The whole game picture into the back buffer, the rest black.
  void draw();
  // The surface path of present: rows of the region scaled into the surface.
  void presentToSurface(PresentBuffer& frames, bool everything);
  void copyScaled(const int32_t* pixels, int32_t width, PixelRect region);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // null on the surface path
  // The window's own pixels (owned by SDL), fetched again after each size
  // change; null until then.
  SDL_Surface* surface_ = nullptr;
  bool surfaceHasAlpha_ = false;  // ARGB8888: the top byte is set opaque
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  WindowLayout layout_;
  // The frameless screen-sized window stands in for fullscreen; the window's
  // place and size to go back to.
  bool screenSized_ = false;
  SDL_Rect windowedRect_{0, 0, 0, 0};
};
