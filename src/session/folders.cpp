// folders.cpp -- the program folder and the per-user save folder.
#include "session/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "session/safe_file.h"

// Works out where data is read and saves are kept by joining strings, so a folder is expected to
// end in a slash and an empty string stands for none found. The data folder is chosen from an
// explicit setting, the executable's folder or an installed share folder, in that order of checks.
// The last step only warns on standard error about missing data, then has dead temporaries removed
// from the save folder.
std::string folderOfPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string executableFolder() {
  std::vector<char> buffer(4096);
  // readlink writes no terminating null, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::string();
  return folderOfPath(std::string(buffer.data(), static_cast<size_t>(n)));
}

namespace {

// Files the game always reads: one of them beside the executable means the
// data files are there.
const char* const kDataFileNames[] = {"golf.bin", "f10.bin", "f13.bin", "f16.bin", "help.txt", "arrow"};

bool isFile(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular file counts too.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string dataFolder(const std::string& dataDir, const std::string& executableFolder) {
  if (!dataDir.empty()) return dataDir;
  for (const char* name : kDataFileNames)
    if (isFile(executableFolder + name)) return executableFolder;
  // bin/'s parent taken by name, so the folder reads as the prefix it is.
  if (executableFolder.size() < 2 || executableFolder.back() != '/') return executableFolder;
  // Without its last slash "/usr/bin/" gives the prefix "/usr/", hence "/usr/share/tolvane/"; a
  // bare "bin/" gives an empty prefix.
  std::string prefix = folderOfPath(executableFolder.substr(0, executableFolder.size() - 1));
  if (prefix.empty()) return executableFolder;
  std::string installed = prefix + "share/tolvane/";
  return isFolder(installed) ? installed : executableFolder;
}

std::string defaultSaveFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/tolvane/";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/tolvane/";
  return std::string();
}

void prepareFolders(const std::string& dataFolder, const std::string& saveFolder) {
  // back() needs a non-empty string, and "./" names the same place as an empty prefix.
  std::string data = dataFolder.empty() ? std::string("./") : dataFolder;
  if (data.back() != '/') data += '/';
  if (!isFolder(data)) {
    std::fprintf(stderr, "tolvane: the data folder %s does not exist; the game plays on without its data files\n",
                 data.c_str());
  } else {
    bool any = false;
    for (const char* name : kDataFileNames) any = any || isFile(data + name);
    if (!any)
      std::fprintf(stderr, "tolvane: the data folder %s holds none of the game's data files (golf.bin, f16.bin, "
                   "help.txt, ...); the game plays on without them\n", data.c_str());
  }
  std::string save = saveFolder;
  // An empty folder stays empty: adding the slash would turn it into the root.
  if (!save.empty() && save.back() != '/') save += '/';
  removeDeadTemporaries(save);
}
