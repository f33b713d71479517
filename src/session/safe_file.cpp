// safe_file.cpp -- exclusive temporaries, renames, fsyncs and no-follow opens behind the files the game writes.
#include "session/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

namespace {

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Writes every byte, going on after short writes; false on the first error
// (a full disk, a size limit).
bool writeAll(int fd, const uint8_t* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

// The rename is durable once the folder's entry is on disk too.
void syncFolder(const std::string& folder) {
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The process id in a temporary's name "NAME.tmpPID" or "NAME.tmpPID.XXXXXX";
// -1 when the name is not one.
long temporaryOwner(const char* name) {
  const char* tmp = std::strstr(name, ".tmp");
  if (!tmp || tmp == name) return -1;
  const char* digits = tmp + 4;
  long pid = 0;
  const char* p = digits;
  for (; *p >= '0' && *p <= '9'; ++p) {
    pid = pid * 10 + (*p - '0');
    if (pid > 0x3FFFFFFF) return -1;
  }
  if (p == digits || (*p != '\0' && *p != '.') || pid <= 0) return -1;
  return pid;
}

}  // namespace

bool makeFolders(const std::string& folder, std::string* why) {
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != '/') continue;
    std::string prefix = folder.substr(0, i);
    if (prefix.empty() || prefix.back() == '/') continue;
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      *why = reason("cannot make the folder " + prefix, errno);
      return false;
    }
  }
  struct stat st;
  if (!folder.empty() && (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    *why = folder + " is not a folder";
    return false;
  }
  return true;
}

bool writeFileAtomically(const std::string& path, const uint8_t* bytes, size_t length, bool makeMissingFolders,
                         std::string* why) {
  std::string folder = folderOf(path);
  if (makeMissingFolders && !makeFolders(folder, why)) return false;
  // mkostemp creates the temporary with O_CREAT | O_EXCL: a name someone
  // planted (a link to another file among them) makes it pick another name,
  // never open what is there. The process id in the name lets a later start
  // tell the leftovers of a killed write from a running game's.
  std::string temporary = path + ".tmp" + std::to_string(getpid()) + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    *why = reason("cannot write in " + (folder.empty() ? std::string("the working folder") : folder), errno);
    return false;
  }
  fchmod(fd, 0644);
  bool written = writeAll(fd, bytes, length) && fsync(fd) == 0;
  int writeError = errno;
  // Closing can report a write the system still held; it counts too.
  if (close(fd) != 0 && written) {
    written = false;
    writeError = errno;
  }
  if (!written) {
    unlink(temporary.c_str());
    *why = reason("cannot write " + path, writeError);
    return false;
  }
  // rename replaces the name itself: a link planted at path is replaced by
  // the new file, and the file it pointed to is not touched.
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    *why = reason("cannot replace " + path, errno);
    unlink(temporary.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

std::FILE* createRegularFile(const std::string& path, std::string* why) {
  // No O_TRUNC here: what is at path is looked at before anything is cut.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    int error = errno;
    struct stat st;
    if (error == ELOOP) {
      *why = path + " is a symbolic link; it is not followed";
    } else if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      *why = path + " is not a regular file";  // a FIFO without a reader among them
    } else {
      *why = reason("cannot write " + path, error);
    }
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *why = path + " is not a regular file";
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (ftruncate(fd, 0) != 0 || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    *why = reason("cannot write " + path, errno);
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    *why = reason("cannot write " + path, errno);
    close(fd);
  }
  return file;
}

int removeDeadTemporaries(const std::string& folder) {
  int dirFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* dir = fdopendir(dirFd);
  if (!dir) {
    close(dirFd);
    return 0;
  }
  int removed = 0;
  while (dirent* entry = readdir(dir)) {
    long pid = temporaryOwner(entry->d_name);
    if (pid < 0 || pid == getpid()) continue;
    // kill(pid, 0) probes without signalling; only "no such process" means
    // dead (EPERM is another user's live process).
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (st.st_uid != geteuid() || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) continue;
    // unlinkat removes the name; a link's target is never touched.
    if (unlinkat(dirFd, entry->d_name, 0) == 0) removed++;
  }
  closedir(dir);
  return removed;
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool writeDeviceFile(const std::string& path, const uint8_t* bytes, int32_t length) {
  std::string why;
  if (length >= 0 && writeFileAtomically(path, bytes, static_cast<size_t>(length), true, &why)) return true;
  if (length < 0) why = "a negative length for " + path;
  std::fprintf(stderr, "tolvane: %s; the game plays on without saving\n", why.c_str());
  return false;
}

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  struct stat st;
  if (lstat(to.c_str(), &st) == 0 || errno != ENOENT) return false;
  return rename(from.c_str(), to.c_str()) == 0;
}

int32_t localDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return -1;
  // Days since 1970 of the local calendar date: the local time read as if it were UTC.
  std::tm asUtc = local;
  std::time_t days = timegm(&asUtc);
  if (days == static_cast<std::time_t>(-1) || days < 0) return -1;
  return static_cast<int32_t>(days / 86400);
}
