// music_note_test.cpp -- the jingle's long notes hold their pitch: a vibrato of fixed depth, not a warble that widens as the note sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/cues.h"

namespace {

constexpr double kBeatSeconds = 60.0 / 152;

// The pitch over each cycle: the times of the rising zero crossings,
// interpolated between samples, and one over the gap to the next.
struct Cycle {
  double t, frequency;
};
std::vector<Cycle> cycles(const Samples& s) {
  std::vector<double> rising;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) rising.push_back((i - 1 + s[i - 1] / (s[i - 1] - s[i])) / kSampleRate);
  }
  std::vector<Cycle> out;
  for (size_t k = 1; k < rising.size(); ++k) out.push_back({rising[k - 1], 1 / (rising[k] - rising[k - 1])});
  return out;
}

TEST(MusicNote, TheVibratoSwingsTheLongNotesByAFixedDepthAndLeavesTheShortOnesAlone) {
  struct Case {
    int pitch;
    double beats;
    double leastSwing, mostSwing;  // the largest departure from the pitch, as a share of it
  };
  // The closing top C and a C an octave down held as long (the final
  // chord's length), and a short note of the tune, which has no vibrato.
  const Case cases[] = {{84, 3.0, 0.003, 0.005}, {72, 3.0, 0.003, 0.005}, {79, 0.5, 0.0, 0.0005}};
  for (const Case& c : cases) {
    Samples note = makeMusicNote(c.pitch, c.beats);
    const double pitch = 440 * std::pow(2.0, (c.pitch - 69) / 12.0);
    const double held = c.beats * kBeatSeconds;
    // Early in the note and late in it: from when the vibrato has grown in
    // (0.4 s) to the end of the hold; for the short note, all of its hold
    // after the attack.
    const double from = c.beats > 1.5 ? 0.45 : 0.02;
    double earliest = 0, latest = 0;
    int counted = 0;
    for (const Cycle& cycle : cycles(note)) {
      if (cycle.t < from || cycle.t > held) continue;
      double swing = std::fabs(cycle.frequency / pitch - 1);
      (cycle.t < (from + held) / 2 ? earliest : latest) = std::max(cycle.t < (from + held) / 2 ? earliest : latest, swing);
      ++counted;
    }
    ASSERT_GT(counted, 50) << "pitch " << c.pitch;
    // As deep at the end of the hold as in its first half.
    EXPECT_LE(latest, c.mostSwing) << "pitch " << c.pitch;
    EXPECT_LE(earliest, c.mostSwing) << "pitch " << c.pitch;
    EXPECT_GE(latest, c.leastSwing) << "pitch " << c.pitch;
    EXPECT_GE(earliest, c.leastSwing) << "pitch " << c.pitch;
  }
}

}  // namespace
