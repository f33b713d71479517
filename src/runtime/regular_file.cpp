// regular_file.cpp -- a non-blocking open, a check that the file is regular, then ordinary buffered reading.
#include "runtime/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* openRegularFile(const std::string& path, std::string* why) {
  why->clear();
  // O_NONBLOCK only keeps the open from waiting for a FIFO's writer; it is
  // cleared again before any read, which then behaves as usual.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = path + " is not a regular file";
    close(fd);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

std::FILE* openRegularFile(const std::string& path) {
  std::string why;
  std::FILE* file = openRegularFile(path, &why);
  if (!why.empty()) std::fprintf(stderr, "tolvane: %s; it is not read\n", why.c_str());
  return file;
}
