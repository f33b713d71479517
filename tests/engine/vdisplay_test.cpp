// vdisplay_test.cpp -- the device services of the display token against a recording fake device.
#include "engine/vdisplay.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/device.h"
#include "support/disk_device.h"
#include "runtime/input_stream.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// Records what the display token asks of the device.
class FakeDevice : public DiskDevice {
 public:
  int32_t currentTimeMillis() override { return 0; }
  void sleep(int32_t) override {}
  void requestRepaint(int32_t, int32_t, int32_t, int32_t) override {}
  // The name is recorded before the answer is given, so a refused sound shows up in the list too.
  bool playSound(const char* name) override {
    sounds.push_back(name);
    return soundResult;
  }
  // Keeps the raw pointers and copies nothing, so a test can check that the display hands over the
  // caller's own arrays. They are good for comparison only while those arrays live. The pixels are
  // left unwritten.
  bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) override {
    ++decodeCalls;
    decodeBytes = bytes;
    decodeLength = length;
    decodePixels = pixels;
    decodePixelCount = pixelCount;
    return decodeResult;
  }
  bool isPocketPC() override { return pocketPC; }

  bool pocketPC = false;
  bool soundResult = true;
  bool decodeResult = true;
  std::vector<std::string> sounds;
  int decodeCalls = 0;
  const uint8_t* decodeBytes = nullptr;
  int32_t decodeLength = 0;
  int32_t* decodePixels = nullptr;
  int32_t decodePixelCount = 0;
};

// Builds a String from text put together at run time, where String::literal is used for fixed
// names.
Ref<String> text(const std::string& s) {
  return make<String>(reinterpret_cast<const uint8_t*>(s.data()), 0, static_cast<int>(s.size()));
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the next read
// sees all the bytes.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The order of a directory listing is unspecified, so compare the result only with a list of one
// name, or sort it first.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  return names;
}

// Goes by the size of the string, so zero bytes inside it are kept.
ByteArray bytesOf(const std::string& s) {
  ByteArray a(static_cast<int32_t>(s.size()));
  for (size_t i = 0; i < s.size(); ++i) a.data[i] = static_cast<uint8_t>(s[i]);
  return a;
}

std::string stringOf(const ByteArray& a) { return std::string(reinterpret_cast<const char*>(a.data), a.length); }

// A temporary root with separate program and save folders, and the fake
// device installed; the quiet device is back afterwards.
class VdisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tolvane-display-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "save");
    fake_.setProgramFolder(root_ / "program");
    fake_.setSaveFolder(root_ / "save");
    installDevice(&fake_);
    display_ = make<Vdisplay>();
  }
  void TearDown() override {
    // The device must be swapped back before the fixture ends, because fake_ is a member and dies
    // with it.
    installDevice(nullptr);
    fs::remove_all(root_);
  }

  // Stays at the folder made in SetUp, even after a test points the device at another save folder.
  fs::path save() const { return root_ / "save"; }

  FakeDevice fake_;
  fs::path root_;
  Ref<Vdisplay> display_;
};

// The device kind is changed after the display was made, so the name must follow the device at
// each call. Comparing pointers with String::literal shows that no new string is built.
TEST_F(VdisplayTest, PlatformNameIsThePooledLiteralOfTheDeviceKind) {
  fake_.pocketPC = true;
  Ref<String> first = display_->platformName();
  EXPECT_STREQ(first->text, "PocketPC");
  EXPECT_EQ(first, display_->platformName()) << "the same object on every call";
  EXPECT_EQ(first.get(), String::literal("PocketPC"));
  fake_.pocketPC = false;
  EXPECT_STREQ(display_->platformName()->text, "Smartphone");
  EXPECT_EQ(display_->platformName().get(), String::literal("Smartphone"));
}

// The buffer is filled with 0xEE beforehand, so the bytes that readFile did not write can be told
// apart. A short file therefore leaves "ABCD" followed by two 0xEE, and the result is false. A
// zero-length buffer also gives false, though there was nothing left to fill.
TEST_F(VdisplayTest, ReadFileFillsFromTheStartAndIsTrueOnlyWhenFull) {
  struct Case {
    const char* contents;  // null: no file
    int32_t length;
    bool expected;
    std::string after;
  };
  const Case cases[] = {
      {"ABCD", 6, false, "ABCD\xEE\xEE"},  // short: the bytes it had are in
      {"ABCDEFGH", 6, true, "ABCDEF"},     // long: the first bytes
      {"ABCDEF", 6, true, "ABCDEF"},
      {nullptr, 6, false, "\xEE\xEE\xEE\xEE\xEE\xEE"},  // missing: untouched
      {"ABCD", 0, false, ""},                           // nothing can be read
      {"", 2, false, "\xEE\xEE"},
  };
  for (const Case& c : cases) {
    // Clears the file of the previous row, or the row without a file would read that one.
    fs::remove(save() / "tolvane");
    if (c.contents) writeBytes(save() / "tolvane", c.contents);
    ByteArray into(c.length);
    for (int i = 0; i < into.length; ++i) into.data[i] = 0xEE;
    std::string what = std::string(c.contents ? c.contents : "(none)") + " into " + std::to_string(c.length);
    EXPECT_EQ(display_->readFile(String::literal("/tolvane"), into), c.expected) << what;
    EXPECT_EQ(stringOf(into), c.after) << what;
  }
}

// The same name first exists only in the program folder, so a fallback to that folder would make
// the first read succeed. The name has no leading slash here, yet it reaches the same file as
// "/tolvane" does.
TEST_F(VdisplayTest, ReadFileLooksInTheSaveFolderNotTheProgramFolder) {
  writeBytes(root_ / "program" / "tolvane", "PROG");
  ByteArray into(4);
  EXPECT_FALSE(display_->readFile(String::literal("tolvane"), into));
  writeBytes(save() / "tolvane", "SAVE");
  EXPECT_TRUE(display_->readFile(String::literal("tolvane"), into));
  EXPECT_EQ(stringOf(into), "SAVE");
}

TEST_F(VdisplayTest, WriteFileCreatesOrReplacesTheWholeFileAndLeavesNoTemporary) {
  // The explicit 6 is needed because the second byte is zero, where a plain C string would end.
  ByteArray six = bytesOf(std::string("\x01\x00\x02\x00\xFF\x05", 6));
  EXPECT_TRUE(display_->writeFile(String::literal("/tolvane"), six));
  EXPECT_EQ(fs::file_size(save() / "tolvane"), 6u);
  EXPECT_EQ(readBytes(save() / "tolvane"), stringOf(six));
  EXPECT_FALSE(fs::exists(root_ / "program" / "tolvane")) << "never into the program folder";

  // Ten bytes give way to three; writing over them in place would leave "abc3456789".
  writeBytes(save() / "tolvane", "0123456789");
  EXPECT_TRUE(display_->writeFile(String::literal("/tolvane"), bytesOf("abc")));
  EXPECT_EQ(readBytes(save() / "tolvane"), "abc") << "a longer old file is replaced, not overwritten in place";
  EXPECT_EQ(entries(save()), std::vector<std::string>{"tolvane"});

  ByteArray into(3);
  EXPECT_TRUE(display_->readFile(String::literal("/tolvane"), into));
  EXPECT_EQ(stringOf(into), "abc");
}

// Three levels are missing, so making only the last folder would not be enough.
TEST_F(VdisplayTest, WriteFileMakesAMissingSaveFolder) {
  fake_.setSaveFolder(root_ / "deep" / "er" / "save");
  EXPECT_TRUE(display_->writeFile(String::literal("/tolvane"), bytesOf("SETTIN")));
  EXPECT_EQ(readBytes(root_ / "deep" / "er" / "save" / "tolvane"), "SETTIN");
}

// A failed write must not cost the player the save that was there.
TEST_F(VdisplayTest, AShortWriteFailsAndKeepsTheOldSave) {
  // The file size limit lets the new file take three bytes and then makes the write fail, much as
  // a full disk would.
  writeBytes(save() / "tolvane", "OLDSAV");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 3;  // a new file can take only 3 of the 6 bytes
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns into
  // an ordinary write error, so this must come before the limit is lowered.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written = display_->writeFile(String::literal("/tolvane"), bytesOf("NEWSAV"));
  // The limit holds for the whole process, so it is lifted before any check can report or write
  // something. Only the soft limit was lowered, which is why it can be raised again.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(readBytes(save() / "tolvane"), "OLDSAV");
  EXPECT_EQ(entries(save()), std::vector<std::string>{"tolvane"}) << "the temporary is removed";
}

// Three separate failures: a folder that is not empty stands where the file should go, a plain
// file stands where a parent folder is needed, and the name is too long.
TEST_F(VdisplayTest, WriteFileFailsWhenTheTargetCannotBeReplacedOrTheFolderMade) {
  fs::create_directories(save() / "tolvane" / "inside");
  EXPECT_FALSE(display_->writeFile(String::literal("/tolvane"), bytesOf("NEWSAV")));
  EXPECT_TRUE(fs::is_directory(save() / "tolvane" / "inside"));
  EXPECT_EQ(entries(save()), std::vector<std::string>{"tolvane"}) << "the temporary is removed";

  writeBytes(root_ / "plain", "not a folder");
  fake_.setSaveFolder(root_ / "plain" / "save");
  EXPECT_FALSE(display_->writeFile(String::literal("/tolvane"), bytesOf("NEWSAV")));
  EXPECT_EQ(readBytes(root_ / "plain"), "not a folder");

  // Back to a folder that works, so that only the length of the name can make the next write fail.
  fake_.setSaveFolder(save());
  EXPECT_FALSE(display_->writeFile(text("/" + std::string(kMaxPath, 't')), bytesOf("NEWSAV")))
      << "a path too long";
}

// Unlike a file name, a sound name keeps its leading slash on the way to the device.
TEST_F(VdisplayTest, PlaySoundForwardsTheNameAsItIs) {
  EXPECT_TRUE(display_->playSound(String::literal("swing")));
  fake_.soundResult = false;
  EXPECT_FALSE(display_->playSound(String::literal("/incup")));
  EXPECT_EQ(fake_.sounds, (std::vector<std::string>{"swing", "/incup"}));
}

TEST_F(VdisplayTest, DecodeJpegPassesTheRangeOnlyWhenItLiesInsideTheBytes) {
  ByteArray bytes(100);
  IntArray pixels(16);
  // 10 + 90 is exactly 100, so a range that ends at the last byte is still inside.
  EXPECT_TRUE(display_->decodeJpeg(bytes, 10, 90, pixels));
  EXPECT_EQ(fake_.decodeCalls, 1);
  EXPECT_EQ(fake_.decodeBytes, bytes.data + 10);
  EXPECT_EQ(fake_.decodeLength, 90);
  EXPECT_EQ(fake_.decodePixels, pixels.data);
  EXPECT_EQ(fake_.decodePixelCount, 16);
  fake_.decodeResult = false;
  EXPECT_FALSE(display_->decodeJpeg(bytes, 0, 100, pixels)) << "the device's answer is passed on";
  EXPECT_EQ(fake_.decodeCalls, 2);

  struct Case {
    int32_t offset;
    int32_t length;
  };
  // An empty range that starts past the end, {101, 0}, is refused as well. In the last row 50 +
  // 0x7FFFFFFF does not fit in 32 bits; a wrapped sum would be negative and pass a plain test
  // against 100.
  const Case outside[] = {{-1, 10}, {0, 101}, {91, 10}, {101, 0}, {5, -1}, {50, 0x7FFFFFFF}};
  // With the device willing again, a false below can come only from the range check.
  fake_.decodeResult = true;
  for (const Case& c : outside) {
    EXPECT_FALSE(display_->decodeJpeg(bytes, c.offset, c.length, pixels)) << c.offset << " + " << c.length;
  }
  EXPECT_EQ(fake_.decodeCalls, 2) << "the device never sees a range outside the bytes";
}

}  // namespace
