// sound_files_test.cpp -- the five built sound cues load as the player loads them, in a format it takes, and sound right: prompt, unclipped, ending in silence.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sdl/sound_player.h"

namespace {

struct CueFile {
  const char* name;
  int minMs, maxMs;  // the length a player would accept for this cue
  int onsetMs;       // by then the cue is clearly sounding (a tenth of its peak)
};

// The hit must be sharp; a whoosh swells, but is heard at once.
const CueFile kCueFiles[] = {
    {"swing", 300, 900, 40}, {"hit", 60, 400, 1}, {"water", 500, 2000, 10},
    {"incup", 300, 1500, 2}, {"music", 2000, 6000, 20},
};

std::string builtPath(const char* name) { return std::string(TOLVANE_DATA_DIR) + "/" + name; }

class BuiltSoundFile : public ::testing::TestWithParam<CueFile> {};

TEST_P(BuiltSoundFile, LoadsAsSixteenBitPcmAndSoundsRight) {
  const CueFile& cue = GetParam();
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromFile(builtPath(cue.name).c_str(), "rb"), 1, &spec, &data, &bytes), nullptr)
      << cue.name << ": " << SDL_GetError();
  EXPECT_EQ(spec.format, AUDIO_S16LSB) << cue.name;
  EXPECT_TRUE(spec.channels == 1 || spec.channels == 2) << cue.name << ": " << int(spec.channels) << " channels";
  EXPECT_TRUE(spec.freq == 22050 || spec.freq == 44100) << cue.name << ": " << spec.freq << " Hz";
  ASSERT_EQ(spec.format, AUDIO_S16LSB);
  ASSERT_GT(spec.channels, 0);

  std::vector<int16_t> samples(bytes / 2);
  SDL_memcpy(samples.data(), data, samples.size() * 2);
  SDL_FreeWAV(data);
  const int frames = static_cast<int>(samples.size()) / spec.channels;
  const int ms = static_cast<int>(int64_t{frames} * 1000 / spec.freq);
  EXPECT_GE(ms, cue.minMs) << cue.name;
  EXPECT_LE(ms, cue.maxMs) << cue.name;

  int peak = 0, clipped = 0;
  for (int16_t s : samples) {
    int magnitude = std::abs(int{s});
    if (magnitude > peak) peak = magnitude;
    if (magnitude >= 32767) ++clipped;
  }
  EXPECT_EQ(clipped, 0) << cue.name << ": samples at full scale";
  // Loud enough to be heard beside the others, with headroom for the mix.
  EXPECT_GE(peak, 32768 / 4) << cue.name;
  EXPECT_LE(peak, 32768 * 3 / 4) << cue.name;

  size_t onset = 0;
  while (onset < samples.size() && std::abs(int{samples[onset]}) * 10 < peak) ++onset;
  const int onsetMs = static_cast<int>(int64_t(onset / spec.channels) * 1000 / spec.freq);
  EXPECT_LE(onsetMs, cue.onsetMs) << cue.name << ": starts late";

  // The last 10 ms are practically silent and the very last sample is, so
  // the cue ends without a click.
  const size_t tail = static_cast<size_t>(spec.freq / 100 * spec.channels);
  ASSERT_GT(samples.size(), tail);
  int tailPeak = 0;
  for (size_t i = samples.size() - tail; i < samples.size(); ++i)
    tailPeak = std::max(tailPeak, std::abs(int{samples[i]}));
  EXPECT_LE(tailPeak, peak / 100) << cue.name << ": still sounding at the end";
  EXPECT_LE(std::abs(int{samples.back()}), 2) << cue.name << ": ends on a step";
}

// The player converts every cue to the device's format and mixes it.
TEST_P(BuiltSoundFile, ThePlayerTakesIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    SoundPlayer player;
    ASSERT_TRUE(player.play(builtPath(GetParam().name)));
    EXPECT_EQ(player.playingCount(), 1) << GetParam().name << " did not load or convert";
  }
  unsetenv("SDL_AUDIODRIVER");
}

INSTANTIATE_TEST_SUITE_P(Cues, BuiltSoundFile, ::testing::ValuesIn(kCueFiles),
                         [](const ::testing::TestParamInfo<CueFile>& info) { return std::string(info.param.name); });

}  // namespace
