// hole_script.cpp -- plays the first hole with the round bot and writes its keys as a headless script, checked by playing it again.
//
//   hole_script DATA_DIR OUT.txt [round]
//
// From a fresh save folder, at 240 x 320: the bot starts a new game and plays
// hole 1 into the cup; every key it typed goes into the script at the
// virtual time it typed it. The script is then played on a second runner,
// from another fresh save folder, and must leave the same saved game (hole 2
// next). Prints "holed hole 1 in N strokes" and exits 0, or says what failed.
// With "round", the bot plays the whole round, and the script played again
// must leave the round's replay in the save folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "bot/round_bot.h"
#include "game/saved_game.h"
#include "headless/headless_runner.h"
#include "session/headless_script.h"

namespace {

namespace fs = std::filesystem;

std::string freshFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("tolvane-hole-script-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string() + "/";
}

std::vector<uint8_t> savedGame(const std::string& folder) {
  std::ifstream in(folder + saved_game::kFileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  bool wholeRound = argc == 4 && std::string(argv[3]) == "round";
  if (argc != 3 && !wholeRound) {
    std::fprintf(stderr, "usage: hole_script DATA_DIR OUT.txt [round]\n");
    return 2;
  }
  std::string dataDir = std::string(argv[1]) + "/";
  std::string script;
  int32_t strokes = 0;
  std::string botFolder = freshFolder("bot");
  {
    HeadlessConfig config;
    config.programFolder = dataDir;
    config.saveFolder = botFolder;
    config.maxMs = (wholeRound ? 60 : 10) * 60 * 1000;
    HeadlessRunner runner(config);
    RoundBot bot(runner, RoundBot::Options{});
    bot.onRoundEnd = [&](int32_t) {
      strokes = bot.rounds().back().strokes();
      runner.stop();
    };
    bot.onKeys = [&](int64_t ms, const std::string& keys) {
      script += std::to_string(ms) + " text " + keys + "\n";
    };
    bot.onHoleEnd = [&](const BotHole& hole) {
      if (wholeRound) return;
      strokes = hole.strokes;
      runner.stop();
    };
    runner.run();
    if (strokes == 0) {
      std::fprintf(stderr, "hole_script: the bot did not finish %s%s%s\n", wholeRound ? "the round" : "hole 1",
                   bot.error().empty() ? "" : ": ", bot.error().c_str());
      return 1;
    }
  }
  std::vector<uint8_t> expected = savedGame(botFolder);
  if (expected.size() != static_cast<size_t>(saved_game::kBytes) ||
      expected[saved_game::kHoleWord] != (wholeRound ? 0 : 1) || expected[saved_game::kHoleWord + 1] != 0) {
    std::fprintf(stderr, "hole_script: the bot's game did not save hole 2 as the next\n");
    return 1;
  }

  // The script alone must play the same hole.
  std::string again = freshFolder("again");
  {
    ParsedScript parsed = parseScript(script);
    if (!parsed.error.empty()) {
      std::fprintf(stderr, "hole_script: %s\n", parsed.error.c_str());
      return 1;
    }
    HeadlessConfig config;
    config.programFolder = dataDir;
    config.saveFolder = again;
    config.script = parsed.events;
    config.maxMs = parsed.events.back().timeMs + 10000;
    HeadlessRunner runner(config);
    runner.run();
  }
  if (savedGame(again) != expected) {
    std::fprintf(stderr, "hole_script: the script did not play the hole again to the same saved game\n");
    return 1;
  }
  bool replayKept = false;
  for (const fs::directory_entry& e : fs::directory_iterator(again))
    replayKept = replayKept || e.path().filename().string().rfind("tolvane-round-", 0) == 0;
  if (wholeRound && !replayKept) {
    std::fprintf(stderr, "hole_script: the script's round left no replay in the save folder\n");
    return 1;
  }
  fs::remove_all(botFolder);
  fs::remove_all(again);
  std::ofstream out(argv[2], std::ios::binary);
  out << script;
  if (!out.flush()) {
    std::fprintf(stderr, "hole_script: cannot write %s\n", argv[2]);
    return 1;
  }
  if (wholeRound) {
    std::printf("played the round in %d strokes\n", strokes);
  } else {
    std::printf("holed hole 1 in %d strokes\n", strokes);
  }
  return 0;
}
