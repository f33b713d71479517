// device_services_test.cpp -- folders, the single-instance lock and sound cues on the desktop.
#include <gtest/gtest.h>
#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "session/folders.h"
#include "sdl/instance_lock.h"
#include "sdl/sound_player.h"
#include "support/scratch_folder.h"

namespace {

// The cut falls just after the last slash, so a file name can be appended to the result as it
// stands. A path without a slash gives an empty string, not "./".
TEST(Folders, ProgramFolderKeepsTheTrailingSeparator) {
  EXPECT_EQ(folderOfPath("/opt/tolvane/bin/tolvane"), "/opt/tolvane/bin/");
  EXPECT_EQ(folderOfPath("/tolvane"), "/");
  EXPECT_EQ(folderOfPath("tolvane"), "");
  std::string self = executableFolder();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(self.front(), '/');
  EXPECT_EQ(self.back(), '/');
}

// A prefix in the test's temporary folder with what an install leaves there.
class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = ::testing::TempDir() + "tolvane-data-folder-" + std::to_string(getpid()) + "/";
    // Parents stand before their children because mkdir makes one level at a time; the empty entry
    // makes root itself.
    for (const char* dir : {"", "prefix/", "prefix/bin/", "prefix/share/", "prefix/share/tolvane/", "build/",
                            "lonely/", "lonely/bin/"})
      mkdir((root + dir).c_str(), 0755);
    std::ofstream(root + "prefix/share/tolvane/f16.bin") << "font";
    std::ofstream(root + "build/f16.bin") << "font";
  }
  void TearDown() override {
    // The reverse order of SetUp: std::remove deletes a folder only when it is empty, so files go
    // first and root last.
    for (const char* path : {"prefix/share/tolvane/f16.bin", "build/f16.bin", "prefix/share/tolvane/", "prefix/share/", "prefix/bin/", "prefix/", "build/",
                             "lonely/bin/", "lonely/", ""})
      std::remove((root + path).c_str());
  }
  std::string root;
};

TEST_F(DataFolder, InstalledBuildTreeAndChosen) {
  EXPECT_EQ(dataFolder("", root + "prefix/bin/"), root + "prefix/share/tolvane/") << "installed: beside bin/";
  EXPECT_EQ(dataFolder("", root + "build/"), root + "build/") << "the build tree keeps its data beside the program";
  // Only this file separates the next call from the first expectation, and it turns the answer
  // from share/tolvane/ to bin/. It must be removed again here: TearDown does not list it, and
  // prefix/bin/ and the folders above it would stay behind.
  std::ofstream(root + "prefix/bin/f16.bin") << "font";
  EXPECT_EQ(dataFolder("", root + "prefix/bin/"), root + "prefix/bin/") << "data beside the program wins";
  std::remove((root + "prefix/bin/f16.bin").c_str());
  EXPECT_EQ(dataFolder("", root + "lonely/bin/"), root + "lonely/bin/") << "nothing installed: the program's folder";
  EXPECT_EQ(dataFolder("/my/data", root + "prefix/bin/"), "/my/data") << "--data wins";
  EXPECT_EQ(dataFolder("", "/"), "/");
  EXPECT_EQ(dataFolder("", ""), "");
}

TEST(Folders, SaveFolderFollowsXdgThenHome) {
  // Copied into strings at once, since a later setenv may invalidate the pointer getenv returned.
  std::string oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(defaultSaveFolder(), "/data/home/tolvane/");
  // The XDG rules accept only absolute paths, so a relative value must give the same folder as an
  // unset one.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(defaultSaveFolder(), "/home/p/.local/share/tolvane/");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultSaveFolder(), "/home/p/.local/share/tolvane/");
  if (!oldData.empty()) setenv("XDG_DATA_HOME", oldData.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
}

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  std::string path = scratchPath("lock-test.lock");
  {
    // Both locks are taken in one process, so the refusal needs a lock tied to the open file, as
    // flock's is; fcntl record locks belong to the process and would let the second in. The
    // block's end destroys first, which is what frees the path for third.
    InstanceLock first;
    ASSERT_TRUE(first.acquire(path));
    InstanceLock second;
    EXPECT_FALSE(second.acquire(path));
  }
  InstanceLock third;
  EXPECT_TRUE(third.acquire(path)) << "the lock must go with its holder";
  std::remove(path.c_str());
}

// Locks another user could plant: a link, or a file of theirs they hold.
// Neither is followed or honoured: the game starts.
TEST(InstanceLock, ALinkOrAnotherUsersFileIsNoOtherInstance) {
  std::string dir = ::testing::TempDir() + "tolvane-lock-planted-" + std::to_string(getpid()) + "/";
  mkdir(dir.c_str(), 0700);
  std::ofstream(dir + "victim") << "PRECIOUS";
  ASSERT_EQ(symlink((dir + "victim").c_str(), (dir + "link.lock").c_str()), 0);
  InstanceLock viaLink;
  EXPECT_TRUE(viaLink.acquire(dir + "link.lock"));
  InstanceLock second;
  // viaLink is still alive here. Had its acquire locked the link's target, this second one would
  // meet that lock and be refused, so two successes show that nothing was locked through the link.
  EXPECT_TRUE(second.acquire(dir + "link.lock")) << "the link was never locked through";
  std::ifstream victim(dir + "victim");
  std::string contents((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contents, "PRECIOUS");

  if (geteuid() == 0) {
    // A lock file of another user (nobody), held by them.
    std::string theirs = dir + "theirs.lock";
    int fd = open(theirs.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    // Giving a file to another user takes root, hence the geteuid check around this block.
    ASSERT_EQ(fchown(fd, 65534, 65534), 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    InstanceLock mine;
    EXPECT_TRUE(mine.acquire(theirs)) << "another user's lock does not stop the game";
    // Closed only after acquire has run: the descriptor holds the flock, and without it the file
    // would be foreign but not locked.
    close(fd);
  }
  std::filesystem::remove_all(dir);
  // The skip comes last because GTEST_SKIP returns from the test, and the folder has to be removed
  // first.
  if (geteuid() != 0) GTEST_SKIP() << "another user's lock file needs root to make (chown); the link case ran";
}

// Without a runtime folder of the user's own, the lock goes into the save
// folder (made if missing, for this user only), never into a shared /tmp.
TEST(InstanceLock, TheLockLivesInAFolderOnlyTheUserCanWrite) {
  std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  std::string dir = ::testing::TempDir() + "tolvane-lock-folder-" + std::to_string(getpid()) + "/";
  // The save folder must not exist yet, because the mode check below is about the folder that
  // instanceLockPath makes.
  std::filesystem::remove_all(dir);
  mkdir(dir.c_str(), 0700);
  mkdir((dir + "runtime").c_str(), 0700);
  struct Case {
    const char* runtime;  // null: unset
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, dir + "save/tolvane.lock"},
      {"/tmp", dir + "save/tolvane.lock"},  // shared with every user
      {"relative", dir + "save/tolvane.lock"},
      {"", dir + "runtime/tolvane.lock"},  // filled in below
  };
  for (const Case& c : cases) {
    std::string runtime = c.runtime ? c.runtime : "";
    // The runtime path is built at run time, so the table's const char* cannot hold it without
    // dangling; an empty string marks the case that gets it.
    if (c.runtime && runtime.empty()) runtime = dir + "runtime";
    if (c.runtime) {
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(instanceLockPath(dir + "save/"), c.expected) << (c.runtime ? runtime : "unset");
  }
  struct stat st;
  ASSERT_EQ(stat((dir + "save").c_str(), &st), 0) << "the save folder was made for the lock";
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // chmod sets the mode exactly, where mkdir's would be cut by the umask. The folder already
  // exists by now, so this also shows that its permissions are checked on a later call.
  chmod((dir + "save").c_str(), 0777);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(instanceLockPath(dir + "save/"), "") << "a save folder others can write into holds no lock";
  if (saved.empty()) {
    unsetenv("XDG_RUNTIME_DIR");
  } else {
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  }
  std::filesystem::remove_all(dir);
}

// A mono 16-bit WAV of the given length, a quiet square wave.
std::string writeWav(const std::string& name, int milliseconds) {
  const int rate = 22050;
  // Rounds down: 30 ms gives 22050 * 30 / 1000 = 661 samples, or 1322 bytes. The product is an int
  // and overflows above about 97 seconds.
  int samples = rate * milliseconds / 1000;
  std::vector<int16_t> data(static_cast<size_t>(samples));
  // The sign flips every 50 samples, so a full wave takes 100 samples, about 220 Hz at this rate.
  for (int i = 0; i < samples; i++) data[i] = (i / 50) % 2 ? 3000 : -3000;
  std::string path = scratchPath(name);
  std::ofstream out(path, std::ios::binary);
  // The bytes go out in the machine's own order, which fits RIFF's little-endian fields only on a
  // little-endian host.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = static_cast<uint32_t>(samples * 2);
  out.write("RIFF", 4);
  // RIFF counts what follows this field: 4 for "WAVE", 24 for the fmt chunk with its header, 8 for
  // the data header, then the samples. For 30 ms that is 36 + 1322 = 1358.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, then bytes per sample frame and bits per sample; all three follow from mono
  // 16-bit and must change together.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(data.data()), bytes);
  return path;
}

class SoundPlayerTest : public ::testing::Test {
 protected:
  // Set before a test builds its player, because SDL reads the variable when audio starts. The
  // dummy driver needs no sound hardware.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SoundPlayerTest, ANewCueIsMixedWithTheOneStillSounding) {
  // Two seconds each, long enough that no cue runs out before the counts are read.
  std::string incup = writeWav("incup", 2000);
  std::string music = writeWav("music", 2000);
  SoundPlayer player;
  ASSERT_TRUE(player.play(incup));
  ASSERT_TRUE(player.play(music));
  EXPECT_EQ(player.playingCount(), 2) << "the second cue must not cut off the first";
  ASSERT_TRUE(player.play(incup));  // the same cue again plays from its kept copy
  EXPECT_EQ(player.playingCount(), 3);
  std::remove(incup.c_str());
  std::remove(music.c_str());
}

TEST_F(SoundPlayerTest, AFinishedCueLeavesTheMix) {
  std::string hit = writeWav("hit", 30);
  SoundPlayer player;
  ASSERT_TRUE(player.play(hit));
  // The cue ends as the audio device consumes it, so the test polls: it leaves as soon as the mix
  // is empty and gives up after about 3 s.
  for (int waited = 0; waited < 3000 && player.playingCount() > 0; waited += 10) SDL_Delay(10);
  EXPECT_EQ(player.playingCount(), 0);
  std::remove(hit.c_str());
}

TEST_F(SoundPlayerTest, MissingOrBrokenFilesPlayNothingButSucceed) {
  std::string broken = scratchPath("swing");
  std::ofstream(broken) << "not a wave file";
  SoundPlayer player;
  // True tells that the device is usable, not that something sounds; the count of 0 shows that
  // neither file entered the mix.
  EXPECT_TRUE(player.play(scratchPath("no-such-cue")));
  EXPECT_TRUE(player.play(broken));
  EXPECT_EQ(player.playingCount(), 0);
  std::remove(broken.c_str());
}

TEST_F(SoundPlayerTest, NoAudioDeviceMeansFalse) {
  // Replaces the dummy driver from SetUp; TearDown unsets the variable, so the bad name does not
  // reach later tests. The file is a valid WAV, which leaves the device as the only reason for
  // false.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string hit = writeWav("hit2", 30);
  SoundPlayer player;
  EXPECT_FALSE(player.play(hit));
  EXPECT_FALSE(player.play(hit)) << "a device that failed to open is not retried on every cue";
  std::remove(hit.c_str());
}

}  // namespace
