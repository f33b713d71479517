// sdl_window.h -- the game's one window: creation, the pixel scale, and presenting the frames the game thread handed over.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/present_buffer.h"
#include "shell/shell_options.h"

class SdlWindow {
 public:
  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Creates the resizable window "Tolvane" and its renderer, and fixes the
  // pixel scale from the window's width once (later sizes never change it).
  // Window thread, after SDL's video is up. False with a one-line reason.
  bool open(const ShellOptions& options, std::string* error);

  int scale() const { return scale_; }
  // The game size for the window's size: divided by the scale, never below
  // 128 on either side (the game divides by its height).
  int gameWidth() const;
  int gameHeight() const;
  // A size event: records the window's new size.
  void resized(int width, int height);

  // Window thread: uploads what the game thread left pending into the
  // streaming texture and shows the whole game picture, scaled with nearest
  // neighbours; the rest of the window stays black.
  void present(PresentBuffer& frames);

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

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  int scale_ = 1;
};
