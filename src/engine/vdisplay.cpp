// vdisplay.cpp -- the device services behind the display token: platform name, saved files, sound and JPEG entry.
#include "engine/vdisplay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "runtime/device.h"
#include "runtime/input_stream.h"

namespace {

// mkdir -p: every missing folder along the path is made. A part that exists
// but is not a folder is left for the open that follows to fail on.
void makeFolders(const std::string& folder) {
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != '/') continue;
    std::string prefix = folder.substr(0, i);
    if (prefix.empty() || prefix.back() == '/') continue;
    if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return;
  }
}

// Writes all of data to the open file, makes it durable and closes it;
// false on any shortfall.
bool writeWhole(std::FILE* file, const ByteArray& data) {
  bool written = true;
  if (data.length > 0) {
    written = std::fwrite(data.data, 1, static_cast<size_t>(data.length), file) ==
              static_cast<size_t>(data.length);
  }
  written = written && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  // Closing can report a write the buffer still held; it counts too.
  return std::fclose(file) == 0 && written;
}

}  // namespace

Ref<String> Vdisplay::platformName() {
  return device().isPocketPC() ? String::literal("PocketPC") : String::literal("Smartphone");
}

bool Vdisplay::readFile(Ref<String> name, ByteArray into) {
  char path[kMaxPath];
  if (!dataFilePath(device().saveFolder(), *name, path)) return false;
  Ref<InputStream> stream = InputStream::openPath(path);
  if (!stream) return false;
  int got = stream->read(into, 0, into.length);
  stream->close();
  return got == into.length;
}

// The new contents go to a temporary file beside the old one, which is
// renamed over it only once every byte is on disk: a write that fails part
// way (a full disk, a size limit) leaves the previous save as it was.
bool Vdisplay::writeFile(Ref<String> name, ByteArray data) {
  const std::string& folder = device().saveFolder();
  char path[kMaxPath];
  if (!dataFilePath(folder, *name, path)) return false;
  std::string temporary = std::string(path) + ".tmp" + std::to_string(getpid());
  if (temporary.size() + 1 > static_cast<size_t>(kMaxPath)) return false;
  makeFolders(folder);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  if (writeWhole(file, data) && std::rename(temporary.c_str(), path) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

bool Vdisplay::playSound(Ref<String> name) { return device().playSound(name->text); }

bool Vdisplay::decodeJpeg(ByteArray bytes, int32_t offset, int32_t length, IntArray pixels) {
  if (offset < 0 || length < 0 || offset > bytes.length || length > bytes.length - offset) return false;
  return device().decodeJpeg(bytes.data + offset, length, pixels.data, pixels.length);
}
