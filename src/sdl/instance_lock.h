// instance_lock.h -- keeps a second windowed game from starting beside a running one.
#pragma once

#include <string>

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // Closing the file lets the next instance in.
  ~InstanceLock();

  // Takes an exclusive, non-blocking lock on the file (created if missing).
  // False when another process holds it. A file that cannot be opened at all,
  // a link, or a file another user owns counts as no other instance: refusing
  // to start over an unwritable folder, or over a lock someone else planted,
  // would lock the player out. An empty path is no lock at all.
  bool acquire(const std::string& path);

 private:
  int fd_ = -1;
};

// The lock file, always in a folder only this user can write into:
// $XDG_RUNTIME_DIR/tolvane.lock, else tolvane.lock in the save folder (made
// first if missing); "" when neither is such a folder.
std::string instanceLockPath(const std::string& saveFolder);

// tolvane.lock in the save folder itself (made first if missing), "" when it
// is not a folder only this user can write into. The windowed game holds it
// beside the runtime folder's lock: two games with different runtime
// folders (two sessions, a changed XDG_RUNTIME_DIR) must not share a save.
std::string saveFolderLockPath(const std::string& saveFolder);
