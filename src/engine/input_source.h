// input_source.h -- InputSource: where the game viewport takes its keys, held keys, stylus taps, sizes, stops and clock from: live, recorded or replayed.
#pragma once

#include <cstdint>

class Device;
class Viewport;

// The game never knows which source it reads. The live source (this class
// as it is) answers from the viewport's own key ring, held-key bits, stylus
// fields and stop flag, and from the machine's clock; a recording source
// passes the live answers on and writes each down; a replaying source
// answers from the recording, and the window's input never reaches the game.
//
// Each game-thread question below is one take of a recording: the game asks
// them in the same order when it plays the same input, and a replay
// depends on it. Questions the shell or the page asks (is the game over?)
// go to the viewport's stop flag instead, never here.
class InputSource {
 public:
  virtual ~InputSource() = default;

  // The source every viewport starts with: the live one.
  static InputSource& live();

  // Game thread (Viewport::nextKey): the next key code, 0 when none; the
  // viewport's stylus fields then hold the tap that goes with it.
  virtual int32_t nextKey(Viewport& game);
  // Game thread (Viewport::isKeyDown): bit n set while key code n is held.
  virtual uint64_t keysHeld(Viewport& game);
  // Game thread (Viewport::isRunning): false once the game is to stop.
  virtual bool isRunning(Viewport& game);
  // Game thread, first thing in a frame: a size the game is to ask for
  // itself now (one the window asked for and the source kept back, or the
  // recording's); false when there is none.
  virtual bool heldSize(int32_t* width, int32_t* height);
  // Game thread, right after: the size the frame began with, 0 x 0 when it
  // kept its size.
  virtual void frameSized(int32_t width, int32_t height);
  // Through the device, on the game thread: the clock, and the game's
  // answer on whether a sound cue played (played: the machine's).
  virtual int32_t currentTimeMillis(Device& platform);
  virtual bool soundPlayed(bool played);

  // Window thread: whether the window's key presses and releases reach the
  // game (Viewport::keyPressed and keyReleased).
  virtual bool takesWindowKeys();
  // Window thread, a size after the first: true when the game is to have it
  // now; false when the source keeps it for heldSize or drops it.
  virtual bool takesWindowSize(int32_t width, int32_t height);
};
