// wav_writer.cpp -- the RIFF header (a "fmt " chunk for plain PCM, then one "data" chunk) and the samples.
#include "sound/wav_writer.h"

#include <cstdio>

namespace {

// Lays out a complete WAV file in memory and then writes it to disk in one go. The little helpers
// append to one growing byte vector, so the order of the calls in writeWav is the file layout.
// Both sizes in the header come from the sample count before the first byte is appended, so
// nothing has to be patched afterwards.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint32_t kFmtChunkSize = 16;  // plain PCM carries no extension
constexpr uint32_t kHeaderAfterRiffSize = 4 + 8 + kFmtChunkSize + 8;  // "WAVE", fmt chunk, data chunk header

// Shifts put the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

// Reads exactly four characters, so a shorter tag needs its padding, as in "fmt " with its space.
void putTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate, int channels) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  // Bytes in one frame across its channels: stereo gives 2 * 16 / 8 = 4.
  const uint16_t blockAlign = static_cast<uint16_t>(channels * kBitsPerSample / 8);
  std::vector<uint8_t> out;
  out.reserve(8 + kHeaderAfterRiffSize + dataBytes);
  putTag(out, "RIFF");
  // Counts what follows this field, 36 header bytes plus the data, so the file is 8 bytes longer.
  put32(out, kHeaderAfterRiffSize + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, kFmtChunkSize);
  put16(out, kFormatPcm);
  put16(out, static_cast<uint16_t>(channels));
  put32(out, static_cast<uint32_t>(sampleRate));
  put32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
  put16(out, blockAlign);
  put16(out, kBitsPerSample);
  putTag(out, "data");
  put32(out, dataBytes);
  for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose comes first so that the file is closed even after a short write; it can also report a
  // failure of the final flush.
  return std::fclose(f) == 0 && written;
}
