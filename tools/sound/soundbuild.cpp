// soundbuild.cpp -- makes the game's five sound cue files ("music", "swing", "hit", "water", "incup") from code.
//
//   soundbuild OUTPUT_FOLDER
//
// Every file is a 16-bit mono WAV at kSampleRate, named exactly as its cue,
// without extension. Nothing is random from run to run: the same sources
// give the same bytes.
#include <cstdio>
#include <string>

#include "sound/cues.h"
#include "sound/synth.h"
#include "sound/wav_writer.h"

namespace {

struct Cue {
  const char* name;
  Samples (*make)();
  // The loudest sample, as a fraction of full scale. Chosen by ear and by
  // measurement so that the cues sound about equally loud, and with room
  // to spare: the player mixes overlapping cues (swing, hit and cup can
  // sound together) and clips their sum.
  double peak;
};

constexpr Cue kCues[] = {
    {"swing", makeSwing, 0.45},
    {"hit", makeHit, 0.70},
    {"water", makeWater, 0.70},
    {"incup", makeIncup, 0.70},
    {"music", makeMusic, 0.38},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundbuild OUTPUT_FOLDER\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  for (const Cue& cue : kCues) {
    Samples samples = cue.make();
    normalise(samples, cue.peak);
    std::string path = folder + cue.name;
    if (!writeWav(path, toPcm(samples), kSampleRate, 1)) {
      std::fprintf(stderr, "soundbuild: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
