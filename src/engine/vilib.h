// vilib.h -- Vilib, an image library file: its pictures kept compressed, decoded on demand, drawn and evicted.
#pragma once

#include <cstdint>

#include "engine/v.h"
#include "engine/vdisplay.h"
#include "engine/vpicture.h"
#include "runtime/arrays.h"
#include "runtime/input_stream.h"
#include "runtime/string.h"

// The file "/" + name + ".bin" of the program folder: a varint count, a
// varint JPEG buffer size, then one record per image (kind, width, height,
// anchor, data length, for JPEG a mask length, then the data). It is input:
// a missing file gives an empty library, a damaged one as much of it as the
// file really holds, and the game runs on.
//
// Used only on the game thread (loaded at the start of play, drawn during render).
class Vilib : public V {
 public:
  // The shared JPEG header that the first "j" record carries; every JPEG
  // body is decoded behind a copy of it.
  static constexpr int32_t kJpegHeaderSize = 623;
  // The most pictures a library may declare (ours has a few hundred); a file
  // that declares more is refused whole, before a record is made for any,
  // so a count alone cannot cost memory the file does not back.
  static constexpr int32_t kMaxImages = 16384;
  // Where the header holds the frame's height and width, big-endian.
  static constexpr int32_t kJpegHeightOffset = 163;
  static constexpr int32_t kJpegWidthOffset = 165;
  // Entries of the colour cache shared by both run-length decoders.
  static constexpr int32_t kColourCacheSize = 106;

  // The third argument has no effect.
  Vilib(Ref<Vdisplay> displayToken, Ref<String> name, int32_t unused);

  // Draws image index into the clip rectangle with its top-left corner at
  // (posX, posY) (Q15); returns how many of its pixels were hidden by the
  // depth test. A whole, unscaled, opaque draw of an undecoded run-length
  // image is decoded straight into the framebuffer, keeping no pixels.
  virtual int32_t drawImage(int32_t index, const IntArray& frame, int32_t stride, int32_t bufferHeight,
                            int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t posX, int32_t posY,
                            int32_t scale, int32_t depth, int32_t opacity);
  // Frees decoded pixels, by the clock method, until at least bytes are
  // freed; false when it could not free that much.
  virtual bool evict(int32_t bytes);
  // Entry index, none outside 0 .. count - 1.
  virtual Ref<Vpicture> getImage(int32_t index);
  // The entry with its pixels decoded, and marked recently used.
  virtual Ref<Vpicture> getDecodedImage(int32_t index);
  virtual void load(Ref<String> name);
  // One varint from the stream: 7 bits a byte, most significant first, bit 7
  // set on all but the last; -1 at the end of the file.
  virtual int32_t readVarInt();

  Ref<InputStream> stream;  // open only while load runs
  int32_t clockHand = 0;    // the entry the next eviction scan starts at
  // The JPEG header followed by room for the longest JPEG body of the file.
  ByteArray jpegBuffer;
  int32_t count = 0;
  RefArray<Vpicture> entries;  // count pictures in file order
  Ref<Vdisplay> display;       // decodes the JPEG images

 private:
  ByteArray readBlock(int32_t length);
  void decodeJpeg(Vpicture& picture);
};
