// device.h -- what the game needs of the machine: clock, sleep, sound, JPEG decoding, repaints, file writing, folders.
// The shell installs one Device before the game starts; nothing outside
// the shell's layers (src/session, src/headless, src/sdl, src/web) knows
// which kind.
#pragma once

#include <cstdint>
#include <string>

class Device {
 public:
  virtual ~Device() = default;

  // Milliseconds since some start; wraps after 2^32 ms, so users subtract ticks.
  virtual int32_t currentTimeMillis() = 0;
  virtual void sleep(int32_t ms) = 0;

  // Asks the window to show the rectangle (game pixels, right and bottom
  // exclusive) of the game's framebuffer. Called on the game thread; the
  // shell scales it to the window and never waits for the paint.
  virtual void requestRepaint(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;

  // Starts the named cue and returns at once; true unless sound cannot be
  // played at all on this machine.
  virtual bool playSound(const char* name) = 0;

  // Decodes a whole JPEG stream into 0xRRGGBB pixels, rows top-down.
  // Fails (false) on any decoding error and never writes past pixelCount.
  virtual bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels,
                          int32_t pixelCount) = 0;

  virtual bool isPocketPC() = 0;

  // Replaces the file at path (a file of the save folder) with the length
  // bytes, atomically: the folder is made if missing, and a write that fails
  // or is cut short leaves the old file as it was. False when the file could
  // not be written; a one-line reason goes to stderr. Called on the game
  // thread. The quiet device has no disk and writes nothing.
  virtual bool writeFile(const std::string& path, const uint8_t* bytes, int32_t length) = 0;
  // Removes the file at path (a file of the save folder; a link there is
  // removed, never followed). True when it is gone, missing before included.
  // Called on the game thread. The quiet device has no disk and removes nothing.
  virtual bool removeFile(const std::string& path);

  // While the player is away (the window lost its focus, the page is
  // hidden), holds the game thread a little and returns true; the time held
  // is left out of currentTimeMillis, so the clock does not jump on return.
  // The game asks it in the states that run by themselves (the meter, the
  // flight) and does not step them while it is true. Called on the game
  // thread. Devices with no window never hold.
  virtual bool holdWhileAway() { return false; }

  // Renames the file at path to newPath (both in the save folder) unless
  // something already lies at newPath; a link at path is renamed itself,
  // never followed. False when nothing was renamed. Called on the game
  // thread. The quiet device has no disk and renames nothing.
  virtual bool renameFile(const std::string& path, const std::string& newPath) {
    (void)path;
    (void)newPath;
    return false;
  }

  // Today in the player's time zone, as days since 1 January 1970; -1 when
  // the device keeps no calendar (the quiet device). Called on the game
  // thread when a hole ends.
  virtual int32_t currentDay() { return -1; }

  // Ends the program in order, with status 0 (the menu's Exit). Called on
  // the game thread; it returns, and the game loop soon finds itself stopped.
  // The quiet device has nothing to end.
  virtual void exitProgram() {}

  // Data files are read from the program folder; the saved game lives in the
  // save folder. Both end with a '/' (or are empty).
  const std::string& programFolder() const { return programFolder_; }
  const std::string& saveFolder() const { return saveFolder_; }
  void setProgramFolder(const std::string& folder);
  void setSaveFolder(const std::string& folder);

 private:
  std::string programFolder_;
  std::string saveFolder_;
};

// A device with no window, sound or disk: a virtual clock that sleep
// advances. What runs before the shell installs its own, and the base of
// the tests' quiet devices.
class QuietDevice : public Device {
 public:
  int32_t currentTimeMillis() override { return now_; }
  void sleep(int32_t ms) override {
    if (ms > 0) now_ = static_cast<int32_t>(static_cast<uint32_t>(now_) + static_cast<uint32_t>(ms));
  }
  void requestRepaint(int32_t, int32_t, int32_t, int32_t) override {}
  bool playSound(const char*) override { return true; }
  bool decodeJpeg(const uint8_t*, int32_t, int32_t*, int32_t) override { return false; }
  bool isPocketPC() override { return false; }
  bool writeFile(const std::string&, const uint8_t*, int32_t) override { return false; }
  bool removeFile(const std::string&) override { return false; }

 private:
  int32_t now_ = 0;
};

// The installed device. Before one is installed (engine unit tests) this is
// a quiet one: a virtual clock that sleep advances, no sound, no window.
Device& device();
// Installs d (not owned); null restores the quiet device.
void installDevice(Device* d);

int32_t currentTimeMillis();
void sleep(int32_t ms);
