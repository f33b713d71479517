// folders.cpp -- the program folder and the per-user save folder.
#include "shell/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

// Finds the folders the game uses from path text and a few file system checks, then looks them
// over at start-up. executableFolder gives the base dataFolder searches from, and prepareFolders
// takes the chosen data and save folders. Folder names built here end in '/', so a file name can
// be appended directly, and an empty name stands for the working directory.
std::string folderOfPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string executableFolder() {
  std::vector<char> buffer(4096);
  // readlink writes no terminating NUL, so the string is made from the returned count.
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::string();
  return folderOfPath(std::string(buffer.data(), static_cast<size_t>(n)));
}

std::string defaultSaveFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/tolvane/";
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; otherwise the saves would go under the file system's root.
  if (home && home[0]) return std::string(home) + "/.local/share/tolvane/";
  return std::string();
}
