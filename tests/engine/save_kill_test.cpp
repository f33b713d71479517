// save_kill_test.cpp -- a process saving the game in a tight loop is killed at random moments: the saved file is always a whole old or new image.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/vdisplay.h"
#include "runtime/device.h"
#include "session/safe_file.h"
#include "support/disk_device.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultTrials = 200;
// Kills land from at once to a few milliseconds into the loop: many saves
// in, and at every point of a save.
constexpr int kLatestKillMicros = 3000;

// Save number n as six bytes: n in the first four, a check of them in the
// last two, so that a torn or mixed image does not pass for a whole one.
std::vector<uint8_t> image(uint32_t n) {
  uint16_t check = static_cast<uint16_t>((n * 2654435761u) >> 16) ^ 0xA5C3;
  return {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
          static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(check), static_cast<uint8_t>(check >> 8)};
}

// The save number of a whole image; -1 for anything else.
int64_t saveNumber(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != 6) return -1;
  uint32_t n = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return image(n) == bytes ? n : -1;
}

std::vector<uint8_t> readSave(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int trials() {
  const char* asked = std::getenv("TOLVANE_SAVE_KILL_TRIALS");
  int n = asked ? std::atoi(asked) : 0;
  return n > 0 ? n : kDefaultTrials;
}

// In the child: saves first + 1, first + 2, ... until killed, through the
// game's own writeFile. Tells the parent once the first save is on disk.
[[noreturn]] void saveForever(uint32_t first, int readyPipe) {
  Ref<Vdisplay> display = make<Vdisplay>();
  ByteArray settings(6);
  for (uint32_t n = first + 1;; ++n) {
    std::vector<uint8_t> bytes = image(n);
    for (int i = 0; i < 6; ++i) settings[i] = bytes[i];
    if (!display->writeFile(String::literal("tolvane"), settings)) _exit(3);
    if (n == first + 1) {
      char ready = 1;
      if (write(readyPipe, &ready, 1) != 1) _exit(4);
      close(readyPipe);
    }
  }
}

TEST(SavesUnderKill, TheFileIsAlwaysAWholeOldOrNewImage) {
  fs::path folder = fs::path(::testing::TempDir()) / ("tolvane-save-kill-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  QuietDiskDevice disk;
  installDevice(&disk);
  device().setSaveFolder(folder.string());
  fs::path saved = folder / "tolvane";

  std::mt19937 moments(20261222);
  std::uniform_int_distribution<int> killAfter(0, kLatestKillMicros);
  int64_t last = 0;  // the file holds no save yet
  const int n = trials();
  for (int trial = 0; trial < n; ++trial) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      saveForever(static_cast<uint32_t>(last), ready[1]);
    }
    close(ready[1]);
    char signal = 0;
    bool started = read(ready[0], &signal, 1) == 1;
    close(ready[0]);
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(killAfter(moments)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(started) << "trial " << trial << ": the saving process never saved (status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the saver stopped by itself, status " << status;

    std::vector<uint8_t> bytes = readSave(saved);
    int64_t now = saveNumber(bytes);
    ASSERT_GE(now, 0) << "trial " << trial << ": the file is " << bytes.size()
                      << " bytes that are no whole save (or it is missing)";
    // The newest save the killed process finished, or the one it was on.
    ASSERT_GT(now, last) << "trial " << trial << ": an older save came back";
    last = now;
  }
  // Every kill in the middle of a write left its temporary; the next start
  // clears them (the killed savers are all dead now) and nothing else.
  removeDeadTemporaries(folder.string() + "/");
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"tolvane"});
  installDevice(nullptr);
  fs::remove_all(folder);
}

}  // namespace
