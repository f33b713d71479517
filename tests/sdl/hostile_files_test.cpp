// hostile_files_test.cpp -- the built program against a file-size limit, unusable save and data folders, and the lock another user planted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using program_run::Outcome;

// Runs tolvane with its output through pipes (no file-size limit applies to
// a pipe, so the lines it prints survive the limit) and, when fileSizeLimit
// is not negative, under that limit on every file it writes; as the user
// uid when that is not negative (the test then runs as root).
Outcome runLimited(const std::vector<std::string>& args, long fileSizeLimit, int uid = -1) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    if (fileSizeLimit >= 0) {
      rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (uid >= 0 && (setgid(static_cast<gid_t>(uid)) != 0 || setuid(static_cast<uid_t>(uid)) != 0)) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    program_run::execProgram(args);
  }
  close(out[1]);
  close(err[1]);
  Outcome o;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  char block[4096];
  for (int open = 2; open > 0 && poll(fds, 2, 30000) > 0;) {
    for (pollfd& f : fds) {
      if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = read(f.fd, block, sizeof block);
      if (n <= 0) {
        close(f.fd);
        f.fd = -1;
        --open;
      } else {
        (f.fd == out[0] ? o.out : o.err).append(block, static_cast<size_t>(n));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (program_run::binary().empty()) GTEST_SKIP() << "TOLVANE_BINARY is not set";
    root = fs::path(::testing::TempDir()) /
           ("tolvane-hostile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "save");
    std::ofstream(root / "script.txt") << "1500 text S\n2000 quit\n";  // the sound option: a save at once
  }
  void TearDown() override {
    if (!HasFailure() && !root.empty()) fs::remove_all(root);
  }
  std::vector<std::string> headless(const fs::path& saveDir) const {
    return {"--headless", "--script", (root / "script.txt").string(), "--save-dir", saveDir.string()};
  }
  fs::path root;
};

// Under a file-size limit the save and the recording fail as failed writes
// do (a line each, the old save kept), instead of the signal ending the game.
TEST_F(HostileFiles, AFileSizeLimitFailsTheWritesNotTheGame) {
  std::ofstream(root / "save" / "tolvane", std::ios::binary).write("\x02\x00\x09\x00\x00\x00", 6);
  std::vector<std::string> args = headless(root / "save");
  args.insert(args.end(), {"--record", (root / "session.tvr").string()});
  Outcome o = runLimited(args, 3);
  EXPECT_EQ(o.status, 1) << "a run whose recording failed ends with 1, not a signal\n" << o.err;
  EXPECT_NE(o.err.find("cannot write the replay file " + (root / "session.tvr").string()), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("cannot write " + (root / "save" / "tolvane").string()), std::string::npos) << o.err;
  std::ifstream saved(root / "save" / "tolvane", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string("\x02\x00\x09\x00\x00\x00", 6)) << "the old save stays";
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(root / "save")) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"tolvane"}) << "no temporary is left behind";
}

// A save folder the game cannot use, and a data folder that is not there:
// one line each names the path, and the game plays on.
TEST_F(HostileFiles, UnusableFoldersAreNamedAndTheGamePlaysOn) {
  std::ofstream(root / "plain") << "a file where the save folder should be";
  // A folder the player may read but not write: root writes anywhere, so as
  // root the game runs as the user nobody there.
  fs::create_directories(root / "locked");
  fs::permissions(root / "locked", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  int asUser = geteuid() == 0 ? 65534 : -1;
  if (asUser < 0) fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string says;
    int uid;
  };
  std::vector<Case> cases = {
      {"a file as the save folder", headless(root / "plain"), (root / "plain").string() + "/ is not a folder", -1},
      {"a missing data folder", headless(root / "save"),
       "the data folder " + (root / "none").string() + "/ does not exist", -1},
      {"an unwritable save folder", headless(root / "locked"), "cannot write in " + (root / "locked").string(),
       asUser},
  };
  cases[1].args.insert(cases[1].args.end(), {"--data", (root / "none").string()});
  // nobody must be able to start the program: a checkout in a folder only
  // root may enter (mktemp -d makes one) leaves the case to the by-hand run.
  if (asUser >= 0 && runLimited({"--version"}, -1, asUser).status != 0) {
    std::printf("skipping \"%s\": the user nobody cannot run %s\n", cases[2].what, program_run::binary().c_str());
    cases.pop_back();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = runLimited(c.args, -1, c.uid);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
  fs::permissions(root / "locked", fs::perms::owner_all);
}

// A window screenshot of the largest game at the largest scale would be a
// picture of 4 billion pixels: refused with a line, without the memory.
TEST_F(HostileFiles, AScreenshotTooLargeIsRefusedWithALine) {
  std::ofstream(root / "big.txt") << "100 resize 4096x4096\n5000 window-screenshot " << (root / "big.png").string()
                                  << "\n5100 quit\n";
  Outcome o = runLimited({"--headless", "--size", "4096x4096", "--scale", "16", "--script", (root / "big.txt").string(), "--save-dir",
                          (root / "save").string()},
                         -1);
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.status, -1) << "it must exit, not abort";
  EXPECT_NE(o.err.find("65536x65536 is a larger picture than a screenshot may be"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(root / "big.png"));
}

}  // namespace
