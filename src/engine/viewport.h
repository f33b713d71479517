// viewport.h -- Viewport, a sprite that owns a framebuffer: dirty-rectangle redraw, key queue, frame pacing and wipes.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/input_source.h"
#include "engine/vdisplay.h"
#include "engine/vsprite.h"
#include "runtime/arrays.h"
#include "runtime/object.h"

// The root of a scene (the game object) or a nested view (the course view).
// Every sprite below reports changed areas here; render redraws exactly
// those and asks the window to show them.
//
// Two threads use a viewport. The window thread calls keyPressed and
// keyReleased and writes stylusX/stylusY; the game thread does everything
// else. The key queue is a single-producer, single-consumer ring: the
// window thread writes the cells and keyQueueWrite, the game thread writes
// keyQueueRead, and each index is published only after the cells it covers.
//
// What the game thread takes (keys, held keys, the stop) it takes through
// the viewport's input source, live unless the shell gave it another.
class Viewport : public Vsprite {
 public:
  // The most dirty rectangles kept at once; a further disjoint one is dropped.
  static constexpr int32_t kMaxDirtyRects = 8;
  // Key codes 0-57 have a held bit; other codes are only queued.
  static constexpr int32_t kLastHeldKey = 57;
  // The ring has 10 cells and so holds at most 9 codes.
  static constexpr int32_t kKeyQueueCells = 10;

  void draw(const IntArray& pixels, int32_t stride, int32_t bufferHeight, int32_t l, int32_t t, int32_t r,
            int32_t b) override;
  void invalidateRect(int32_t l, int32_t t, int32_t r, int32_t b) override;
  void render() override;
  // A new size gets a new, cleared framebuffer, and all of it is dirty.
  void setSize(int32_t w, int32_t h) override;

  virtual void releaseFrameBuffer();
  // Frames are handed to the window only while a display is attached; this
  // also restarts the frame clock.
  virtual void attachDisplay(Ref<Vdisplay> d);
  // Game thread: the input source's answer (live: the stop flag is clear).
  virtual bool isRunning();
  virtual bool isKeyDown(int32_t code);
  // Called on the window thread when a key goes down (or the stylus taps);
  // nothing while the input source takes no window keys.
  virtual void keyPressed(int32_t code);
  // The next key code of the input source (live: the ring's), 0 when none.
  // Game thread.
  virtual int32_t nextKey();
  // True when lastKey is code or code is held.
  virtual bool keyActive(int32_t lastKey, int32_t code);
  // Called on the window thread when a key goes up.
  virtual void keyReleased(int32_t code);
  // The game thread's body; nothing here, the game overrides it.
  virtual void run() {}
  // True when s has a horizontal extent and its bounds meet this viewport's.
  virtual bool overlaps(Ref<Vsprite> s);
  // Sleeps until periodMs after the previous call's tick and returns the tick.
  virtual int32_t waitFrame(int32_t periodMs);
  // Redraw the whole screen in 8-pixel strips, 10 ms apart, as a transition.
  // False when the viewport was stopped meanwhile.
  virtual bool wipeLeftToRight();
  virtual bool wipeTopToBottom();

  // Ends rendering, wipes and frame pacing, and so the game loop. Nothing in
  // the game calls it; the shell does when the run must end.
  void stop() { stopped.store(true, std::memory_order_release); }
  // The stop flag alone, for the shell's and the page's questions on any
  // thread: unlike isRunning, never a take of the input source.
  bool isStopped() const { return stopped.load(std::memory_order_acquire); }

  // The input source, set before the game thread starts and kept for the
  // game's life; not owned.
  void setInput(InputSource* source) { input_ = source ? source : &InputSource::live(); }
  InputSource& input() const { return *input_; }
  // The live input, as the live source reads it. Game thread: the next code
  // of the ring, 0 when none; the held-key bits, code n as bit n.
  int32_t takeQueuedKey();
  uint64_t heldKeys() const;

  Ref<Vdisplay> display;
  // Bit n is set while key code n is held. Written only by the window thread.
  std::atomic<uint32_t> keysDown[2];
  // Ring of pressed codes as signed bytes. Cells are written only by the
  // window thread, before it publishes keyQueueWrite.
  std::atomic<int8_t> keyQueue[kKeyQueueCells];
  std::atomic<int32_t> keyQueueRead;   // next cell to take; written only by the game thread
  std::atomic<int32_t> keyQueueWrite;  // next free cell; written only by the window thread
  // The last stylus tap in game pixels, written by the window thread before
  // it presses the action key.
  std::atomic<int32_t> stylusX;
  std::atomic<int32_t> stylusY;
  // width x height pixels, stride = width, top row first.
  IntArray frameBuffer;
  std::atomic<bool> stopped;
  int32_t lastFrameTick = 0;  // ms, the tick of the last paced frame
  int32_t frameTime = 0;      // ms between the last two paced frames
  // Up to kMaxDirtyRects rectangles as (left, top, right, bottom).
  int32_t dirtyRects[kMaxDirtyRects * 4] = {};
  int32_t dirtyCount = 0;  // ints of dirtyRects in use, a multiple of 4

 private:
  InputSource* input_ = &InputSource::live();
  void redrawStrip(int32_t l, int32_t t, int32_t r, int32_t b);
};
