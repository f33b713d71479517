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
  // False when another process holds it. A file that cannot be opened at all
  // counts as no other instance: refusing to start over an unwritable folder
  // would lock the player out.
  bool acquire(const std::string& path);

 private:
  int fd_ = -1;
};

// The lock file: $XDG_RUNTIME_DIR/tolvane.lock, else in the save folder,
// else /tmp/tolvane-UID.lock.
std::string instanceLockPath(const std::string& saveFolder);
