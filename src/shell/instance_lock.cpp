// instance_lock.cpp -- an flock on a file in the runtime or save folder.
#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

bool InstanceLock::acquire(const std::string& path) {
  // A lock already held is kept, whatever path is passed.
  if (fd_ >= 0) return true;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close(), which may change errno. Only a lock held elsewhere refuses the start;
    // other flock failures let it go on.
    bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;
  }
  // The lock lasts while this descriptor stays open.
  fd_ = fd;
  return true;
}

std::string instanceLockPath(const std::string& saveFolder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/tolvane.lock";
  struct stat st;
  // The folder must already exist and its name end in a slash, as the file name is simply
  // appended.
  if (!saveFolder.empty() && stat(saveFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return saveFolder + "tolvane.lock";
  return "/tmp/tolvane-" + std::to_string(getuid()) + ".lock";
}
