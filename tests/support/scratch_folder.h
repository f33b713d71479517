// scratch_folder.h -- folders and file names for a test's files that belong to this test process alone.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace scratch {

// Test processes run side by side: ctest -j, the sanitizer build next to the
// plain one, other checkouts on the same machine. A name fixed in the
// system's temporary folder is shared by all of them, and one run's files
// overwrite another's in the middle of a test (a saved game rewritten, a
// recording replaced while it is played back). So each process keeps its
// files in a folder of its own, made the first time a test asks.
class ProcessFolder {
 public:
  static const std::string& path() { return instance().path_; }

  ProcessFolder(const ProcessFolder&) = delete;
  ProcessFolder& operator=(const ProcessFolder&) = delete;

  // Gone at the end of a run that passed; kept, and named, after a failure
  // so that its files can be looked at. A forked child that exits leaves
  // its parent's folder alone.
  ~ProcessFolder() {
    if (getpid() != owner_) return;
    if (::testing::UnitTest::GetInstance()->Failed()) {
      std::fprintf(stderr, "the failed tests' files are kept in %s\n", path_.c_str());
      return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  ProcessFolder() : owner_(getpid()) {
    std::string pattern = ::testing::TempDir() + "tolvane-test-XXXXXX";
    if (mkdtemp(pattern.data())) {
      path_ = pattern + "/";
      return;
    }
    // No unique name to be had: this process's id still keeps it apart.
    path_ = ::testing::TempDir() + "tolvane-test-" + std::to_string(getpid()) + "/";
    std::error_code ignored;
    std::filesystem::create_directories(path_, ignored);
  }

  static ProcessFolder& instance() {
    static ProcessFolder folder;
    return folder;
  }

  pid_t owner_;
  std::string path_;
};

}  // namespace scratch

// A path for a file of this name, in this process's own folder.
inline std::string scratchPath(const std::string& name) { return scratch::ProcessFolder::path() + name; }

// An empty folder of this name in this process's own folder (ending with
// '/'): whatever an earlier test of the same process left there is gone.
inline std::string scratchFolder(const std::string& name) {
  std::string folder = scratchPath(name) + "/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}
