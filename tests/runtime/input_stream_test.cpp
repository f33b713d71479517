// input_stream_test.cpp -- data-file paths, byte and block reads to the end, and closing.
#include "runtime/input_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/device.h"

namespace {

// The size is passed explicitly because the bytes are copied by offset and count, not up to a
// terminator.
Ref<String> text(const std::string& s) {
  return make<String>(reinterpret_cast<const uint8_t*>(s.data()), 0, static_cast<int>(s.size()));
}

// A program folder of our own with one 3-byte data file in it; the device's
// folder is put back afterwards.
class InputStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tolvane-stream-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array and is read only after the call.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // The old folder must be read before the next line replaces it, or TearDown would have nothing
    // to restore.
    savedFolder_ = device().programFolder();
    device().setProgramFolder(folder_);
    std::FILE* f = std::fopen((folder_ + "/golf.bin").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // 0xFF must come back as 255, not as the end marker.
    const uint8_t bytes[] = {0x41, 0x00, 0xFF};
    ASSERT_EQ(std::fwrite(bytes, 1, 3, f), 3u);
    std::fclose(f);
  }
  void TearDown() override {
    // The device outlives the fixture, so without this a later test would look for its files in a
    // folder that has been removed.
    device().setProgramFolder(savedFolder_);
    std::filesystem::remove_all(folder_);
  }

  std::string folder_;
  std::string savedFolder_;
};

TEST(DataFilePath, DropsOneLeadingSlashAndKeepsTheRest) {
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  };
  // The folder and name are joined with no separator added, so the folder has to bring its own
  // closing slash. An empty folder gives a relative path, and a name of just a slash gives the
  // folder itself.
  const Case cases[] = {
      {"/game/", "/golf.bin", "/game/golf.bin"},
      {"/game/", "golf.bin", "/game/golf.bin"},
      {"/game/", "//golf.bin", "/game//golf.bin"},
      {"/game/", "/fonts/f10.bin", "/game/fonts/f10.bin"},
      {"", "/help.txt", "help.txt"},
      {"/game/", "/", "/game/"},
  };
  for (const Case& c : cases) {
    char path[kMaxPath];
    ASSERT_TRUE(dataFilePath(c.folder, *text(c.name), path)) << c.folder << " + " << c.name;
    EXPECT_STREQ(path, c.expected) << c.folder << " + " << c.name;
  }
}

TEST(DataFilePath, APathMustFitWithItsTerminator) {
  const std::string folder = "/game/";
  char path[kMaxPath];
  // kMaxPath includes the terminator. The folder takes 6 characters, so the name may have kMaxPath
  // - 7; the slash put in front of it below is dropped and does not count.
  std::string fits(kMaxPath - 1 - folder.size(), 'a');
  ASSERT_TRUE(dataFilePath(folder, *text("/" + fits), path));
  EXPECT_EQ(std::string(path).size(), static_cast<size_t>(kMaxPath - 1));
  EXPECT_FALSE(dataFilePath(folder, *text("/" + fits + "a"), path)) << "one character too many";
}

TEST_F(InputStreamTest, OpensTheNameWithOrWithoutTheLeadingSlash) {
  for (const char* name : {"/golf.bin", "golf.bin"}) {
    Ref<InputStream> s = InputStream::open(text(name));
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->read(), 0x41) << name;
    s->close();
  }
  // A file that can't be opened is reported as a null handle, so callers must test the result
  // before reading.
  EXPECT_EQ(InputStream::open(text("/missing.bin")), nullptr);
  EXPECT_EQ(InputStream::open(text("/" + std::string(kMaxPath, 'g'))), nullptr) << "a path too long";
}

TEST_F(InputStreamTest, ByteReadsGiveTheBytesThenTheEndForever) {
  Ref<InputStream> s = InputStream::open(text("/golf.bin"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->read(), 0x41);
  EXPECT_EQ(s->read(), 0x00);
  EXPECT_EQ(s->read(), 0xFF);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s->read(), -1) << "read " << i << " after the end";
  s->close();
}

TEST_F(InputStreamTest, BlockReadReturnsTheShortCountThenTheEnd) {
  Ref<InputStream> s = InputStream::open(text("/golf.bin"));
  ASSERT_NE(s, nullptr);
  ByteArray into(12);
  // The request covers cells 2 to 11, the last ten of the array, but the file has only three
  // bytes. The short count is returned and cell 1, before the offset, stays zero.
  EXPECT_EQ(s->read(into, 2, 10), 3);
  EXPECT_EQ(into.data[1], 0);
  EXPECT_EQ(into.data[2], 0x41);
  EXPECT_EQ(into.data[3], 0x00);
  EXPECT_EQ(into.data[4], 0xFF);
  // With nothing left the result is -1, not a count of 0, which lets a reading loop tell the end
  // from a short block.
  EXPECT_EQ(s->read(into, 0, 10), -1);
  EXPECT_EQ(s->read(), -1);
  s->close();
}

TEST_F(InputStreamTest, BlockReadRefusesARangeOutsideTheArray) {
  struct Case {
    int length;
    int offset;
    int count;
  };
  // A count of zero is refused too, even at a valid offset. In the last case 2 + 0x7FFFFFFF does
  // not fit in 32 bits, so a check that adds offset and count in an int could wrap to a negative
  // sum and accept the range.
  const Case cases[] = {
      {4, -1, 2}, {4, 0, 5}, {4, 3, 2}, {4, 5, 0}, {4, 0, 0}, {4, 1, -1}, {0, 0, 1}, {4, 2, 0x7FFFFFFF},
  };
  Ref<InputStream> s = InputStream::open(text("/golf.bin"));
  ASSERT_NE(s, nullptr);
  for (const Case& c : cases) {
    ByteArray into(c.length);
    EXPECT_EQ(s->read(into, c.offset, c.count), -1)
        << "length " << c.length << " offset " << c.offset << " count " << c.count;
    for (int i = 0; i < into.length; ++i) EXPECT_EQ(into.data[i], 0);
  }
  EXPECT_EQ(s->read(), 0x41) << "a refused read consumes nothing";
  ByteArray exact(2);
  // The single read above took 0x41, so exactly the two bytes 0x00 and 0xFF remain to fill this
  // array.
  EXPECT_EQ(s->read(exact, 0, 2), 2) << "a range ending at the array's end is inside it";
  s->close();
}

TEST_F(InputStreamTest, CloseTwiceIsHarmlessAndAClosedStreamIsEmpty) {
  Ref<InputStream> s = InputStream::open(text("/golf.bin"));
  ASSERT_NE(s, nullptr);
  s->close();
  // The null file marks the stream as closed. Later reads answer -1, just as they do at the end of
  // the data, and leave the array untouched.
  EXPECT_EQ(s->file, nullptr);
  s->close();
  EXPECT_EQ(s->read(), -1);
  ByteArray into(4);
  EXPECT_EQ(s->read(into, 0, 4), -1);
  EXPECT_EQ(into.data[0], 0);
}

}  // namespace
