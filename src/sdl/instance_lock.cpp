// instance_lock.cpp -- an flock on a file of the user's own: the runtime folder, or the save folder made for it.
#include "sdl/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "session/safe_file.h"

namespace {

// A folder only this user can write into: owned by them, and no write for
// group or others. Anyone else who could write there could plant the lock.
bool isOwnFolder(const std::string& folder) {
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

bool InstanceLock::acquire(const std::string& path) {
  if (fd_ >= 0 || path.empty()) return true;
  // Never through a link, and only a regular file of this user's: a lock
  // someone else made must not keep the game from starting.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return true;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return true;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;
  }
  fd_ = fd;
  return true;
}

std::string instanceLockPath(const std::string& saveFolder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && isOwnFolder(runtime)) return std::string(runtime) + "/tolvane.lock";
  return saveFolderLockPath(saveFolder);
}

std::string saveFolderLockPath(const std::string& saveFolder) {
  std::string folder = saveFolder.empty() ? std::string("./") : saveFolder;
  if (folder.back() != '/') folder += '/';
  std::string why;
  makeFolders(folder, &why);
  return isOwnFolder(folder) ? folder + "tolvane.lock" : std::string();
}
