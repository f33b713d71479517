// vdisplay.cpp -- the device services behind the display token: platform name, saved files, sound and JPEG entry, each handed to the device.
#include "engine/vdisplay.h"

#include "runtime/device.h"
#include "runtime/input_stream.h"

Ref<String> Vdisplay::platformName() {
  return device().isPocketPC() ? String::literal("PocketPC") : String::literal("Smartphone");
}

bool Vdisplay::readFile(Ref<String> name, ByteArray into) {
  char path[kMaxPath];
  if (!dataFilePath(device().saveFolder(), *name, path)) return false;
  Ref<InputStream> stream = InputStream::openPath(path);
  if (!stream) return false;
  // The result of this single read is compared with the full length, so 90 bytes for a 100-byte
  // array returns false though part of the array may already be overwritten.
  int got = stream->read(into, 0, into.length);
  stream->close();
  return got == into.length;
}

int32_t Vdisplay::readFileUpTo(Ref<String> name, ByteArray into) {
  char path[kMaxPath];
  if (!dataFilePath(device().saveFolder(), *name, path)) return -1;
  Ref<InputStream> stream = InputStream::openPath(path);
  if (!stream) return -1;
  int32_t got = 0;
  // One read may deliver less than asked, so reading resumes at got: 60 then 30 bytes, then 0,
  // returns 90. An error after the opening also just ends the loop, keeping the count so far.
  while (got < into.length) {
    int n = stream->read(into, got, into.length - got);
    if (n <= 0) break;
    got += n;
  }
  stream->close();
  return got;
}

bool Vdisplay::renameFile(Ref<String> name, Ref<String> newName) {
  char path[kMaxPath];
  char newPath[kMaxPath];
  // Both paths must be built before the device is asked, so a refused name changes nothing on
  // disk.
  if (!dataFilePath(device().saveFolder(), *name, path) || !dataFilePath(device().saveFolder(), *newName, newPath)) {
    return false;
  }
  return device().renameFile(path, newPath);
}

int32_t Vdisplay::currentDay() { return device().currentDay(); }

// The device replaces the file whole (the save must never be torn), making
// the save folder when it is missing.
bool Vdisplay::writeFile(Ref<String> name, ByteArray data) {
  char path[kMaxPath];
  if (!dataFilePath(device().saveFolder(), *name, path)) return false;
  return device().writeFile(path, data.data, data.length);
}

bool Vdisplay::removeFile(Ref<String> name) {
  char path[kMaxPath];
  if (!dataFilePath(device().saveFolder(), *name, path)) return false;
  return device().removeFile(path);
}

// Unlike the file operations, this passes the bare name on without dataFilePath.
bool Vdisplay::playSound(Ref<String> name) { return device().playSound(name->text); }

bool Vdisplay::decodeJpeg(ByteArray bytes, int32_t offset, int32_t length, IntArray pixels) {
  // Subtracting, once offset is known to be within the array, avoids the overflow offset + length
  // could cause. With 100 bytes, offset 90 and length 20 fails because 20 > 10.
  if (offset < 0 || length < 0 || offset > bytes.length || length > bytes.length - offset) return false;
  return device().decodeJpeg(bytes.data + offset, length, pixels.data, pixels.length);
}
