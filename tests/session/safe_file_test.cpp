// safe_file_test.cpp -- the game's file writing against planted links, FIFOs and folders, and the leftovers of killed saves.
#include "session/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/regular_file.h"
#include "headless/headless_device.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The id of a process that has ended (and been reaped).
pid_t deadPid() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

class SafeFile : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tolvane-safe-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "save");
    std::ofstream(root / "victim") << "PRECIOUS";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path save() const { return root / "save"; }
  fs::path root;
};

// A link planted under the name the old writer used for its temporary, or
// as the save itself, must not lead the write to the file it points to.
TEST_F(SafeFile, APlantedLinkIsNeverWrittenThrough) {
  HeadlessDevice device(false);
  const std::string planted[] = {"tolvane.tmp" + std::to_string(getpid()), "tolvane"};
  for (const std::string& name : planted) {
    fs::remove(save() / "tolvane");
    fs::create_symlink(root / "victim", save() / name);
    const uint8_t bytes[] = {1, 0, 2, 0, 3, 0};
    EXPECT_TRUE(device.writeFile((save() / "tolvane").string(), bytes, 6)) << name;
    EXPECT_EQ(readBytes(root / "victim"), "PRECIOUS") << "link at " << name << " was followed";
    EXPECT_FALSE(fs::is_symlink(save() / "tolvane")) << "the save became the link planted at " << name;
    EXPECT_EQ(readBytes(save() / "tolvane"), std::string("\1\0\2\0\3\0", 6)) << name;
    fs::remove(save() / name);
  }
}

TEST_F(SafeFile, TheNewFileIsWholeAndAFailedFolderIsNamed) {
  const uint8_t bytes[] = {'a', 'b', 'c'};
  std::string why;
  ASSERT_TRUE(writeFileAtomically((root / "new" / "deep" / "tolvane").string(), bytes, 3, true, &why)) << why;
  EXPECT_EQ(readBytes(root / "new" / "deep" / "tolvane"), "abc");
  EXPECT_EQ(fs::status(root / "new").permissions() & fs::perms::all, fs::perms::owner_all)
      << "a folder made for the save is the player's alone";
  EXPECT_EQ(entries(root / "new" / "deep"), std::vector<std::string>{"tolvane"});

  // A file where the folder should be: the reason names it.
  EXPECT_FALSE(writeFileAtomically((root / "victim" / "tolvane").string(), bytes, 3, true, &why));
  EXPECT_NE(why.find((root / "victim").string()), std::string::npos) << why;
  EXPECT_EQ(readBytes(root / "victim"), "PRECIOUS");
}

TEST_F(SafeFile, DeadProcessesTemporariesGoTheRestStays) {
  std::string dead = std::to_string(deadPid());
  std::string alive = std::to_string(getppid());
  struct Case {
    std::string name;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"tolvane.tmp" + dead, true},              // the old writer's name
      {"tolvane.tmp" + dead + ".Ab3xYz", true},  // the new one's
      {"tolvane.tmp" + alive, false},            // a game that still runs
      {"tolvane.tmp" + std::to_string(getpid()) + ".q1w2e3", false},  // this process's own
      {"tolvane", false},
      {"tolvane.tmp", false},
      {"tolvane.tmpxyz", false},
      {"tolvane.tmp" + dead + "x", false},
      {".tmp" + dead, false},
      {"notes.txt", false},
  };
  for (const Case& c : cases) std::ofstream(save() / c.name) << "x";
  // A link among the leftovers goes; the file it points to stays.
  fs::create_symlink(root / "victim", save() / ("tolvane.tmp" + dead + ".link00"));
  EXPECT_EQ(removeDeadTemporaries(save().string() + "/"), 3);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(save() / c.name), !c.removed) << c.name;
  EXPECT_FALSE(fs::is_symlink(save() / ("tolvane.tmp" + dead + ".link00")));
  EXPECT_EQ(readBytes(root / "victim"), "PRECIOUS");
}

// Files written as they go (the recording) are created or truncated in
// place, but only when what is there is a regular file.
TEST_F(SafeFile, AStreamedFileRefusesLinksFifosAndFolders) {
  fs::create_symlink(root / "victim", root / "link");
  ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
  fs::create_directory(root / "folder");
  for (const char* name : {"link", "fifo", "folder"}) {
    std::string why;
    // A FIFO without a reader would block a plain open for ever.
    std::FILE* file = createRegularFile((root / name).string(), &why);
    EXPECT_EQ(file, nullptr) << name;
    if (file) std::fclose(file);
    EXPECT_NE(why.find((root / name).string()), std::string::npos) << name << ": " << why;
  }
  EXPECT_EQ(readBytes(root / "victim"), "PRECIOUS");

  std::string why;
  std::FILE* file = createRegularFile((root / "victim").string(), &why);
  ASSERT_NE(file, nullptr) << why;
  std::fputs("new", file);
  std::fclose(file);
  EXPECT_EQ(readBytes(root / "victim"), "new") << "a regular file is truncated and written";
}

TEST_F(SafeFile, ReadingRefusesWhatIsNoRegularFileWithoutBlocking) {
  ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
  fs::create_directory(root / "folder");
  for (std::string path : {(root / "fifo").string(), (root / "folder").string(), std::string("/dev/zero")}) {
    std::string why;
    std::FILE* file = openRegularFile(path, &why);
    EXPECT_EQ(file, nullptr) << path;
    if (file) std::fclose(file);
    EXPECT_EQ(why, path + " is not a regular file");
  }
  std::string why;
  std::FILE* missing = openRegularFile((root / "none").string(), &why);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(why, "") << "a missing file is no refusal";
  std::FILE* file = openRegularFile((root / "victim").string(), &why);
  ASSERT_NE(file, nullptr);
  char got[9] = {};
  EXPECT_EQ(std::fread(got, 1, 8, file), 8u) << "reads block as usual once open";
  std::fclose(file);
  EXPECT_STREQ(got, "PRECIOUS");
}

}  // namespace
