// jpeg_table_test.cpp -- the browser build's JPEG pictures decoded ahead: the same pixels as the desktop's decoder, damaged tables refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/vdisplay.h"
#include "engine/vilib.h"
#include "engine/vpicture.h"
#include "runtime/device.h"
#include "runtime/string.h"
#include "headless/headless_device.h"
#include "web/jpeg_recording_device.h"
#include "web/jpeg_table.h"

namespace {

// The browser's way: the table only.
class TableDevice : public HeadlessDevice {
 public:
  explicit TableDevice(const JpegTable& t) : HeadlessDevice(false), table(t) {}
  // A stream the table lacks simply gives false; there is no decoder behind it to fall back on.
  bool decodeJpeg(const uint8_t* bytes, int32_t length, int32_t* pixels, int32_t pixelCount) override {
    return table.decode(bytes, length, pixels, pixelCount);
  }
  // Held by reference, so the table must outlive the device.
  const JpegTable& table;
};

// Every picture of the sample library, decoded on the device.
std::vector<std::vector<int32_t>> decodeAll(Device& device) {
  device.setProgramFolder(TOLVANE_DATA_DIR);
  // Installed before the library is made, because the pictures are decoded through whichever
  // device is installed at the time.
  installDevice(&device);
  std::vector<std::vector<int32_t>> pictures;
  {
    // The inner scope drops the library and its pictures while the device is still installed.
    Ref<Vilib> library = make<Vilib>(make<Vdisplay>(), String::literal("sample"), 0);
    for (int32_t i = 0; i < library->count; ++i) {
      Ref<Vpicture> p = library->getDecodedImage(i);
      // Copies the pixels out, since the picture is released at the end of each turn.
      pictures.emplace_back(p->pixels.data, p->pixels.data + p->pixels.length);
    }
  }
  installDevice(nullptr);
  return pictures;
}

TEST(JpegTable, GivesTheDesktopDecodersPixelsForEveryPicture) {
  JpegRecordingDevice desktop;
  // Decoding also fills desktop.table, so this has to run before the table is counted or
  // serialized.
  std::vector<std::vector<int32_t>> expected = decodeAll(desktop);
  ASSERT_FALSE(expected.empty());
  ASSERT_GE(desktop.table.size(), 1u) << "the sample library holds a JPEG picture";

  JpegTable shipped;
  // Going through the serialized form checks the file format along with the lookup.
  std::vector<uint8_t> file = desktop.table.serialize();
  ASSERT_TRUE(shipped.parse(file.data(), file.size()));
  EXPECT_EQ(shipped.size(), desktop.table.size());
  TableDevice browser(shipped);
  EXPECT_EQ(decodeAll(browser), expected);

  // Without the table the JPEG picture is left black under its mask: not the same.
  JpegTable empty;
  // Shows that the comparison above can fail: at least one picture really depends on the table.
  TableDevice bare(empty);
  EXPECT_NE(decodeAll(bare), expected);
}

TEST(JpegTable, AStreamIsFoundOnlyByItsExactBytesAndSize) {
  const uint8_t stream[] = {0xFF, 0xD8, 1, 2, 3, 4, 0xFF, 0xD9};
  const int32_t pixels[] = {0x112233, 0x445566, 0x778899, 0x0A0B0C};
  JpegTable table;
  table.add(stream, sizeof stream, pixels, 4);
  // No expected pixel is -1, so a slot left unwritten would show.
  int32_t out[4] = {-1, -1, -1, -1};
  ASSERT_TRUE(table.decode(stream, sizeof stream, out, 4));
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), std::vector<int32_t>(pixels, pixels + 4));

  uint8_t changed[sizeof stream];
  std::copy(stream, stream + sizeof stream, changed);
  // Turns the 2 into a 3 and keeps the length, so only the content can tell the streams apart.
  changed[3] ^= 1;
  int32_t untouched[4] = {-1, -1, -1, -1};
  EXPECT_FALSE(table.decode(changed, sizeof changed, untouched, 4));
  EXPECT_FALSE(table.decode(stream, sizeof stream - 1, untouched, 4));  // a shorter stream
  EXPECT_FALSE(table.decode(stream, sizeof stream, untouched, 3));      // a picture of another size
  EXPECT_FALSE(table.decode(nullptr, 0, untouched, 4));
  // A refused lookup must not write to the caller's pixels, even in part.
  EXPECT_EQ(std::vector<int32_t>(untouched, untouched + 4), std::vector<int32_t>(4, -1));
}

TEST(JpegTable, DamagedTablesAreRefusedWhole) {
  const uint8_t stream[] = {0xFF, 0xD8, 9, 0xFF, 0xD9};
  const int32_t pixels[] = {0x010203, 0x040506};
  JpegTable good;
  good.add(stream, sizeof stream, pixels, 2);
  good.add(stream, 4, pixels, 1);  // a second entry: its first four bytes, one pixel
  std::vector<uint8_t> file = good.serialize();

  JpegTable table;
  ASSERT_TRUE(table.parse(file.data(), file.size()));
  EXPECT_EQ(table.size(), 2u);
  // An 8-byte header, then for each entry 16 bytes and 4 per pixel: 8 + 24 + 20 = 52. The stream's
  // own bytes add nothing to the size.
  ASSERT_EQ(file.size(), 8u + (16 + 2 * 4) + (16 + 4));
  // Cut anywhere but between entries, the file is refused, and nothing of it is kept.
  for (size_t cut = 0; cut < file.size(); ++cut) {
    // At 8 only the header is left, and at 32 the header and the first entry; both read as
    // complete, smaller tables.
    bool atEntryEnd = cut == 8 || cut == 8 + 16 + 2 * 4;
    EXPECT_EQ(table.parse(file.data(), cut), atEntryEnd) << "cut at " << cut;
    if (!atEntryEnd) {
      // The table held entries from an earlier parse, as at cut 33 after the good cut at 32, so a
      // failed parse must also drop the old ones.
      EXPECT_EQ(table.size(), 0u) << "cut at " << cut;
    }
  }
  struct Damage {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  // Offsets into the first entry, which starts at 8: its pixel count, lowest byte first, is at 20
  // to 23, and its pixels start at 24. So 0x7F at 23 makes the count 0x7F000002, and 0x20 at 31
  // lands in the top byte of the second pixel.
  const Damage damages[] = {
      {"another magic", 0, 'X'},
      {"no pixels", 8 + 12, 0},
      {"a pixel count past the file", 8 + 12, 200},
      {"more pixels than any picture", 8 + 15, 0x7F},
      {"a pixel with more than a colour", 8 + 16 + 4 + 3, 0x20},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> bad = file;
    bad[d.offset] = d.value;
    // The count is zero only if all four of its bytes are.
    if (d.offset == 8 + 12 && d.value == 0) bad[8 + 13] = bad[8 + 14] = bad[8 + 15] = 0;
    EXPECT_FALSE(table.parse(bad.data(), bad.size()));
    EXPECT_EQ(table.size(), 0u);
  }
  EXPECT_FALSE(table.load(::testing::TempDir() + "no-such-table.jpegs"));
}

}  // namespace
