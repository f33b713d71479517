// input_stream.cpp -- data-file paths and the buffered reads behind InputStream.
#include "runtime/input_stream.h"

#include <cstring>

#include "runtime/device.h"
#include "runtime/regular_file.h"

bool dataFilePath(const std::string& folder, const String& name, char (&path)[kMaxPath]) {
  const char* rest = name.text[0] == '/' ? name.text + 1 : name.text;
  size_t folderLength = folder.size();
  size_t restLength = std::strlen(rest);
  // The 1 is the terminator: after a 10-byte folder, a rest of 4085 bytes just fits and 4086 is
  // refused.
  if (folderLength + restLength + 1 > static_cast<size_t>(kMaxPath)) return false;
  std::memcpy(path, folder.data(), folderLength);
  std::memcpy(path + folderLength, rest, restLength + 1);
  return true;
}

Ref<InputStream> InputStream::open(Ref<String> name) {
  char path[kMaxPath];
  // The name is dereferenced unchecked, so it must not be null; an overlong path gives null like a
  // failed open.
  if (!dataFilePath(device().programFolder(), *name, path)) return nullptr;
  return openPath(path);
}

Ref<InputStream> InputStream::openPath(const char* path) {
  std::FILE* file = openRegularFile(path);
  if (!file) return nullptr;
  Ref<InputStream> stream = make<InputStream>();
  stream->file = file;
  return stream;
}

int InputStream::read() {
  if (!file) return -1;
  int c = std::fgetc(file);
  // A byte of 0xFF arrives from fgetc as 255, so it cannot be mistaken for the end.
  return c == EOF ? -1 : c;
}

int InputStream::read(ByteArray into, int offset, int count) {
  if (!file) return -1;
  // The range must lie inside into: a stray offset or count must not write
  // past the block.
  if (offset < 0 || count <= 0 || offset > into.length || count > into.length - offset) return -1;
  size_t got = std::fread(into.data + offset, 1, static_cast<size_t>(count), file);
  return got > 0 ? static_cast<int>(got) : -1;
}

void InputStream::close() {
  if (!file) return;
  std::fclose(file);
  // Clearing the handle makes later reads return -1 and a second close do nothing, instead of
  // using a closed FILE.
  file = nullptr;
}
