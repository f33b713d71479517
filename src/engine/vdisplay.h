// vdisplay.h -- the display token: a scene is shown on the device while a viewport holds it; its operations are the device services.
#pragma once

#include <cstdint>

#include "runtime/arrays.h"
#include "runtime/object.h"
#include "runtime/string.h"

class Vdisplay : public Object {
 public:
  // "PocketPC" or "Smartphone", always the pooled literal.
  Ref<String> platformName();
  // Reads into.length bytes of the named file of the save folder; true only
  // when all of them were there. A missing file leaves `into` untouched.
  bool readFile(Ref<String> name, ByteArray into);
  // Reads at most into.length bytes of the named file of the save folder
  // (a regular file only): how many it read, or -1 when it could not be
  // opened. A file longer than into fills it whole.
  int32_t readFileUpTo(Ref<String> name, ByteArray into);
  // Renames the named file of the save folder to newName unless a file of
  // that name is there already; false when nothing was renamed.
  bool renameFile(Ref<String> name, Ref<String> newName);
  // Today as days since 1 January 1970, or -1 without a calendar.
  int32_t currentDay();
  // Replaces the named file of the save folder with data, atomically: a
  // failed write leaves the old file as it was. False when it cannot write.
  bool writeFile(Ref<String> name, ByteArray data);
  // Removes the named file of the save folder; true when it is gone.
  bool removeFile(Ref<String> name);
  // Starts the named cue of the program folder; false when no sound can play.
  bool playSound(Ref<String> name);
  // Decodes the JPEG stream bytes[offset, offset + length) into pixels.
  bool decodeJpeg(ByteArray bytes, int32_t offset, int32_t length, IntArray pixels);
};
