// play_rounds.cpp -- plays rounds with the round bot on the headless runner and prints each round's card, wall time and peak RSS, and each hole's average over the rounds.
//
// play_rounds [--rounds N] [--female] [--data DIR] [--save DIR] [--size WxH] [--shots]
// [--no-wind-allowance] [--second-shots DIR]
// (--shots: every shot of every hole as it was played; --no-wind-allowance:
// the bot keeps the game's aim in any wind; --second-shots: the screen from
// where the drive came to rest on every par 4 and 5 of the first round, as
// DIR/second-NN.png)
// The data files default to the executable's folder (the build tree); the
// saved game to a fresh folder under /tmp. Exit status 0 when every round
// was played to the title, 1 when the bot gave up, 2 on a bad argument.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bot/round_bot.h"
#include "game/course_tables.h"
#include "session/folders.h"

namespace {

// The process's peak resident set so far (VmHWM), in KiB; -1 when unknown.
long peakRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

int usage() {
  std::fprintf(stderr, "usage: play_rounds [--rounds N] [--female] [--data DIR] [--save DIR] [--size WxH] [--shots]\n"
               "                   [--no-wind-allowance] [--second-shots DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  HeadlessConfig config;
  RoundBot::Options options;
  std::string dataDir, saveDir;
  bool shots = false;
  std::string secondShots;  // the folder for the second shots' screens, if asked for
  // Per hole over all rounds: strokes summed, the worst, and how many rounds.
  int32_t holeSum[Golf::kHoleCount] = {}, holeWorst[Golf::kHoleCount] = {}, holeRounds[Golf::kHoleCount] = {};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--rounds" && hasValue) {
      options.rounds = std::atoi(argv[++i]);
      if (options.rounds < 1) return usage();
    } else if (a == "--shots") {
      shots = true;
    } else if (a == "--second-shots" && hasValue) {
      secondShots = argv[++i];
    } else if (a == "--no-wind-allowance") {
      options.allowForWind = false;
    } else if (a == "--female") {
      options.female = true;
    } else if (a == "--data" && hasValue) {
      dataDir = argv[++i];
    } else if (a == "--save" && hasValue) {
      saveDir = argv[++i];
    } else if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &config.gameWidth, &config.gameHeight) != 2 || config.gameWidth < 1 ||
          config.gameHeight < 1)
        return usage();
    } else {
      return usage();
    }
  }
  config.programFolder = dataFolder(dataDir, executableFolder());
  if (saveDir.empty()) {
    saveDir = (std::filesystem::temp_directory_path() / ("tolvane-play-rounds-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(saveDir);
  }
  std::filesystem::create_directories(saveDir);
  config.saveFolder = saveDir + "/";

  using Clock = std::chrono::steady_clock;
  Clock::time_point roundStart = Clock::now();
  int64_t roundStartMs = 0;
  int failed = 0;
  {
    HeadlessRunner runner(config);
    RoundBot bot(runner, options);
    bot.onHoleEnd = [&](const BotHole& h) {
      if (shots) std::printf("hole %d, par %d: %d strokes\n%s", h.hole, h.par, h.strokes, h.log.c_str());
      size_t i = static_cast<size_t>(h.hole - 1);
      holeSum[i] += h.strokes;
      holeWorst[i] = std::max(holeWorst[i], h.strokes);
      holeRounds[i] += 1;
    };
    bot.onRoundEnd = [&](int32_t round) {
      const BotRound& r = bot.rounds().back();
      double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - roundStart).count();
      std::printf("round %d (%s golfer)%s\n%s", round, options.female ? "female" : "male",
                  r.backAtTitle ? "" : " (no title screen after the last card)", formatRound(r).c_str());
      std::printf("round %d: wall time %.0f ms for %.1f s of game time, peak RSS %ld KiB\n\n", round, wallMs,
                  static_cast<double>(runner.nowMs() - roundStartMs) / 1000.0, peakRssKiB());
      std::fflush(stdout);
      roundStart = Clock::now();
      roundStartMs = runner.nowMs();
    };
    if (!secondShots.empty()) {
      // The first frame of aiming the second stroke on each par 4 and 5 of
      // the first round with the course view shown (the map of the ball's
      // rest closed): the camera behind the ball where the drive stopped.
      std::filesystem::create_directories(secondShots);
      std::function<void(HeadlessRunner&)> botFrame = runner.onFrame;
      int32_t taken = -1;
      int32_t settled = 0;
      constexpr int32_t kSettleFrames = 80;
      runner.onFrame = [&, botFrame](HeadlessRunner& r) {
        Golf& g = r.game();
        bool courseShown = g.courseView && g.courseView->hasParent() && !(g.mapView && g.mapView->hasParent());
        bool aimingSecond = bot.rounds().size() <= 1 && g.state == StateAiming && g.strokes == 1 &&
                            holePar(g.holeIndex) >= 4 && courseShown && taken != g.holeIndex;
        // The wipe from the map of the ball's rest runs over the first frames.
        settled = aimingSecond ? settled + 1 : 0;
        if (settled == kSettleFrames) {
          taken = g.holeIndex;
          char name[32];
          std::snprintf(name, sizeof name, "/second-%02d.png", g.holeIndex + 1);
          if (!r.screenshot(secondShots + name)) std::fprintf(stderr, "play_rounds: cannot write %s\n", name);
        }
        botFrame(r);
      };
    }
    if (runner.run() != 0) {
      std::fprintf(stderr, "play_rounds: %s\n", runner.error().c_str());
      failed = 1;
    }
    if (!bot.error().empty()) {
      std::fprintf(stderr, "play_rounds: the bot gave up: %s\n", bot.error().c_str());
      failed = 1;
    } else if (!bot.finished()) {
      std::fprintf(stderr, "play_rounds: the game stopped before the rounds were played\n");
      failed = 1;
    }
  }
  if (options.rounds > 1 && holeRounds[0] > 0) {
    // Each hole's average and worst over the rounds, and the round's average.
    std::printf("per hole over %d rounds (%s golfer)\n| hole | par | average | over | worst |\n|---|---|---|---|---|\n",
                holeRounds[0], options.female ? "female" : "male");
    double total = 0;
    int32_t par = 0;
    for (int32_t i = 0; i < Golf::kHoleCount; ++i) {
      if (holeRounds[i] == 0) continue;
      double average = static_cast<double>(holeSum[i]) / holeRounds[i];
      total += average;
      par += holePar(i);
      std::printf("| %d | %d | %.2f | %+.2f | %d |\n", i + 1, holePar(i), average, average - holePar(i), holeWorst[i]);
    }
    std::printf("| round | %d | %.2f | %+.2f | |\n", par, total, total - par);
  }
  return failed;
}
