// input_stream.h -- sequential reading of the data files in the program folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/arrays.h"
#include "runtime/object.h"
#include "runtime/string.h"

// The longest full path, terminator included, that a data file may have; a
// longer one is a file that cannot be opened.
constexpr int kMaxPath = 4096;

// Joins folder (which ends with '/', or is empty) and name with one leading
// '/' of the name dropped. False when the result would not fit in kMaxPath.
bool dataFilePath(const std::string& folder, const String& name, char (&path)[kMaxPath]);

class InputStream : public Object {
 public:
  // Opens the named file of the program folder for binary reading; null when
  // it cannot be opened.
  static Ref<InputStream> open(Ref<String> name);
  // Opens a file by its full path; null when it cannot be opened or is no
  // regular file (a FIFO, a device, a folder), which one line on stderr names.
  static Ref<InputStream> openPath(const char* path);

  // The next byte as 0..255, or -1 at the end, on an error or when closed.
  int read();
  // Reads up to count bytes into into.data[offset] onwards and returns how
  // many it read, or -1 when it read none (end, error, closed, or a range
  // outside into). A short count is returned as it is.
  int read(ByteArray into, int offset, int count);
  // Closes the file; harmless when already closed.
  void close();

  // Null when the stream is not open. Destroying the stream does not close
  // it: every reader calls close() before it drops the stream.
  std::FILE* file = nullptr;
};
