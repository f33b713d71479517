// round_card_test.cpp -- the rounds kept: a hole's statistics from its shots, the records, the history file (kept across starts, a damaged one kept aside), the round's card and the Records screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "course/surface_kind.h"
#include "game/course_tables.h"
#include "game/round_history.h"
#include "game_fixture.h"
#include "headless/png_writer.h"
#include "support/scratch_folder.h"
#include "watching_device.h"

namespace {

using game_fixture::shown;
using game_fixture::WatchedGame;

// Lets the shots below be placed in yards while the tally is given world units.
constexpr Fixed kYard = kWorldUnitsPerYard;

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// vector, which then fails the comparison or decode that follows.
std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream closes on return, so a game started next finds the
// bytes on disk.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// encodedLength() must be asked first, since encode() writes into a buffer the caller has sized.
// The tests also use these bytes to compare two histories as a whole.
std::vector<uint8_t> encoded(const RoundHistory& h) {
  std::vector<uint8_t> bytes(static_cast<size_t>(h.encodedLength()));
  h.encode(bytes.data());
  return bytes;
}

// A hole's shots: where each was played from, and any penalty stroke before it.
struct Shot {
  int32_t surface;
  int32_t yardsFromTee;  // straight down the z axis
  int32_t penaltiesBefore = 0;
};

TEST(HoleTally, TheStatisticsOfAHoleFollowFromItsShots) {
  struct Case {
    const char* name;
    int32_t par;
    std::vector<Shot> shots;
    int32_t penaltiesAfter;  // after the last shot, before the ball drops
    HoleScore expected;      // strokes, putts, penalties, chance, hit, regulation, drive
  };
  // Regulation means on the green, or in the hole, with at least two strokes of par left for
  // putting: two strokes on a par 4, three on a par 5. So the chip-in for three misses it, while
  // holing out in two makes it. A drive that has to be replayed from the tee leaves the fairway
  // chance standing but counts as no hit and no drive; a later penalty from the fairway takes
  // neither away.
  const Case cases[] = {
      {"par 4 in regulation, two putts", 4, {{kSurfaceTee, 0}, {kSurfaceFairway, 220}, {kSurfacePuttingGreen, 390}, {kSurfacePuttingGreen, 398}}, 0,
       {4, 2, 0, true, true, true, 220}},
      {"par 4 drive in the rough", 4, {{kSurfaceTee, 0}, {kSurfaceRough, 205}, {kSurfacePuttingGreen, 395}, {kSurfacePuttingGreen, 399}}, 0,
       {4, 2, 0, true, false, true, 205}},
      {"par 5 drive into water: no fairway, no drive", 5, {{kSurfaceTee, 0}, {kSurfaceTee, 0, 1}, {kSurfaceFairway, 210}, {kSurfacePuttingGreen, 480}}, 0,
       {5, 1, 1, true, false, false, 0}},
      {"par 3: no fairway to hit, a putt", 3, {{kSurfaceTee, 0}, {kSurfacePuttingGreen, 160}}, 0, {2, 1, 0, false, false, true, 0}},
      {"par 4 chip-in birdie: never on the green in two", 4, {{kSurfaceTee, 0}, {kSurfaceFairway, 230}, {kSurfaceRough, 380}}, 0,
       {3, 0, 0, true, true, false, 230}},
      {"par 4 holed in two from the fairway", 4, {{kSurfaceTee, 0}, {kSurfaceFairway, 240}}, 0, {2, 0, 0, true, true, true, 240}},
      {"par 4 holed from the tee", 4, {{kSurfaceTee, 0}}, 0, {1, 0, 0, true, true, true, 300}},
      {"out of bounds from the fairway, then on in four", 4, {{kSurfaceTee, 0}, {kSurfaceFairway, 200}, {kSurfaceFairway, 200, 1}, {kSurfacePuttingGreen, 390}},
       0, {5, 1, 1, true, true, false, 200}},
      {"a putt into the water", 3, {{kSurfaceTee, 0}, {kSurfacePuttingGreen, 150}}, 1, {3, 1, 1, false, false, true, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoleTally tally;
    int32_t strokes = 0;
    for (const Shot& s : c.shots) {
      // The tally is never told of a penalty; it can see one only as a jump in the stroke count.
      // In the water case the calls get 0, 2, 3 and 4 strokes, and holed() gets 5: four shots and
      // one penalty.
      strokes += s.penaltiesBefore;
      // The tee lies at z = 500 yards and play runs towards smaller z. The count passed is that of
      // the strokes before this shot, which is why it goes up only afterwards.
      tally.strike(c.par, strokes, s.surface, 1000 * kYard, (500 - s.yardsFromTee) * kYard);
      strokes += 1;
    }
    strokes += c.penaltiesAfter;
    // The hole is at z = 200 yards, 300 from the tee. That distance matters when no second shot
    // marks where the drive ended: the ball holed from the tee has a drive of 300.
    HoleScore h = tally.holed(c.par, strokes, 1000 * kYard, 200 * kYard);
    EXPECT_EQ(h.strokes, c.expected.strokes);
    EXPECT_EQ(h.putts, c.expected.putts);
    EXPECT_EQ(h.penalties, c.expected.penalties);
    EXPECT_EQ(h.fairwayChance, c.expected.fairwayChance);
    EXPECT_EQ(h.fairwayHit, c.expected.fairwayHit);
    EXPECT_EQ(h.greenInRegulation, c.expected.greenInRegulation);
    // One yard of slack covers the rounding from world units back to yards.
    EXPECT_NEAR(h.driveYards, c.expected.driveYards, 1);
  }
}

TEST(RoundHistory, HolesMakeRecordsAndRoundsAreKeptNewestFirstUpToFifty) {
  RoundHistory h;
  HoleScore four;
  four.strokes = 4;
  // 60 rounds of fours, one of them (the 30th) with a three on hole 2.
  for (int32_t round = 0; round < 60; ++round) {
    int32_t total = 0;
    for (int32_t hole = 0; hole < kRoundHoles; ++hole) {
      HoleScore s = four;
      if (round == 29 && hole == 1) s.strokes = 3;
      // The second argument is the round's strokes before this hole, which the history checks
      // against the holes it knows. The result is the hole's best before this score was counted,
      // so round 30 gets the 3 made in round 29.
      int32_t before = h.finishHole(hole, total, s, 100 + round);
      if (round == 30 && hole == 1) {
        EXPECT_EQ(before, 3) << "the best before this hole";
      }
      total += s.strokes;
    }
    bool best = h.finishRound(100 + round);
    // Round 0 is the best because there is none before it, and round 29 because its 71 beats 72.
    // The other rounds score 72 or follow the 71, and a tie is not a new best.
    EXPECT_EQ(best, round == 0 || round == 29) << "round " << round;
  }
  EXPECT_EQ(h.roundCount, RoundHistory::kRoundsKept);
  // Round n is played on day 100 + n, so the last one, 59, has day 159, and the fiftieth entry is
  // round 10 with day 110.
  EXPECT_EQ(h.rounds[0].day, 159) << "the newest first";
  EXPECT_EQ(h.rounds[49].day, 110) << "the oldest ten went";
  EXPECT_EQ(h.bestRound.strokes, 71);
  EXPECT_EQ(h.bestRound.day, 129) << "kept when its round has gone from the list";
  EXPECT_EQ(h.bestHole[1].strokes, 3);
  EXPECT_EQ(h.bestHole[1].day, 129);
  EXPECT_EQ(h.bestHole[0].strokes, 4);
  EXPECT_EQ(h.bestHole[0].day, 100) << "a tie keeps the first day";
}

TEST(RoundHistory, HolesThatDoNotAddUpToTheSavedRoundAreUnknownAndSuchARoundIsNoBest) {
  RoundHistory h;
  HoleScore five;
  five.strokes = 5;
  for (int32_t hole = 0; hole < 5; ++hole) h.finishHole(hole, hole * 5, five, 1);
  // The save says 30 strokes before hole 6, the history knows 25: another round's.
  h.finishHole(5, 30, five, 1);
  // Zero strokes marks a hole as unknown. The earlier holes are wiped rather than mixed into a
  // round they do not belong to, while the hole just finished is kept.
  for (int32_t hole = 0; hole < 5; ++hole) EXPECT_EQ(h.current.holes[hole].strokes, 0) << "hole " << hole + 1;
  EXPECT_EQ(h.current.holes[5].strokes, 5);
  // The running total goes on from the save's figure, 30 + 5 = 35 before hole 7, and not from the
  // holes the history knows.
  for (int32_t hole = 6; hole < kRoundHoles; ++hole) h.finishHole(hole, 35 + (hole - 6) * 5, five, 1);
  EXPECT_FALSE(h.current.complete());
  EXPECT_FALSE(h.finishRound(1)) << "a round with unknown holes is never the best";
  // Zero means that no best round has been recorded, though the round itself still enters the
  // list.
  EXPECT_EQ(h.bestRound.strokes, 0);
  EXPECT_EQ(h.roundCount, 1);
}

TEST(RoundHistory, TheFileReadsBackAndAnyDamageIsRefusedWithNothingChanged) {
  RoundHistory h;
  HoleScore s;
  s.strokes = 6;
  s.putts = 2;
  s.penalties = 1;
  s.fairwayChance = true;
  s.fairwayHit = true;
  s.greenInRegulation = true;
  s.driveYards = 231;
  for (int32_t hole = 0; hole < kRoundHoles; ++hole) h.finishHole(hole, hole * 6, s, 20000);
  h.finishRound(20001);
  // Starts another round, so that the file holds a finished round and one in progress and both
  // have to survive the trip.
  h.finishHole(0, 0, s, 20002);
  std::vector<uint8_t> bytes = encoded(h);

  RoundHistory back;
  const char* why = "";
  ASSERT_TRUE(back.decode(bytes.data(), static_cast<int32_t>(bytes.size()), &why)) << why;
  // Comparing the encoded bytes covers every stored field at once, without a list that must grow
  // with the format.
  EXPECT_EQ(encoded(back), bytes);
  EXPECT_EQ(back.rounds[0].stats().longestDrive, 231);
  EXPECT_EQ(back.current.holes[0].strokes, 6);

  struct Damage {
    const char* name;
    size_t at;
    int value;  // the byte put there; -1 cuts the file there
    bool fixCrc;
  };
  // A round begins with 4 bytes of its own before its holes. Within a hole, the cases below hit
  // the putts at offset 2 and the flags at offset 8. These offsets must follow any change to the
  // layout.
  const size_t firstHole = RoundHistory::kFixedBytes + 4;  // the newest round's hole 1
  // Where fixCrc is true the checksum is made right again after the damage, so the refusal has to
  // come from the check of that field. Without it, the checksum would catch every case first and
  // the other checks would go untested.
  const Damage damages[] = {
      {"not ours", 0, 'X', true},
      {"an unknown format", 7, 2, true},
      {"cut short", bytes.size() - 1, -1, false},
      {"a count beyond its bytes", 8, 2, true},
      {"a flipped bit", firstHole, bytes[firstHole] ^ 0x10, false},
      {"putts beyond the strokes", firstHole + 2, 200, true},
      {"an unknown flag", firstHole + 8, 0x80, true},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> bad = bytes;
    if (d.value < 0) {
      bad.resize(d.at);
    } else {
      bad[d.at] = static_cast<uint8_t>(d.value);
    }
    if (d.fixCrc) {
      // The checksum covers everything before its own last four bytes and is stored low byte
      // first: 0x11223344 becomes 44 33 22 11.
      uint32_t crc = historyCrc(bad.data(), static_cast<int32_t>(bad.size()) - RoundHistory::kCrcBytes);
      for (int i = 0; i < 4; ++i) bad[bad.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    // Starts from a filled history, so a decode that stores some fields before it finds the damage
    // shows up as a difference.
    RoundHistory kept = back;
    why = "";
    EXPECT_FALSE(kept.decode(bad.data(), static_cast<int32_t>(bad.size()), &why));
    EXPECT_STRNE(why, "");
    EXPECT_EQ(encoded(kept), bytes) << "nothing changed";
  }
}

class RoundsKept : public WatchedGame {
 protected:
  std::string historyPath() { return saveFolder + "/tolvane-history"; }
  // Holes 1-17 played in fours, then hole 18 (in five): the round's card follows its scorecard.
  void playRoundToItsCard(Golf& g, int32_t lastHole = 5) {
    // Finished holes add to this total, so it must start at 0. The round then comes to 17 * 4 +
    // lastHole: 73 by default, 72 with a four at the last.
    g.roundStrokes = 0;
    for (int32_t hole = 0; hole < kRoundHoles - 1; ++hole) {
      g.holeIndex = hole;
      g.strokes = 4;
      g.finishHole();
      // Taken down directly instead of by a key, so that the next hole can be finished at once
      // without running the game in between.
      g.scorecard->removeFromParent();
    }
    g.holeIndex = kRoundHoles - 1;
    g.strokes = lastHole;
    g.finishHole();
    // The last scorecard is closed by a key, because it is the running game that then brings up
    // the round's card.
    press(kKeyBack);
    runUntil([&] { return g.roundCard->hasParent(); });
  }
};

TEST_F(RoundsKept, RecordsAreKeptAcrossStartsAndTheCardSaysBestHere) {
  // Set once and left alone, so that each start below opens the same save folder.
  saveFolder = scratchFolder("records-kept");
  watcher.day = 20605;
  startGame("records-kept");
  Golf& g = *game;
  g.holeIndex = 0;
  g.strokes = 5;
  g.finishHole();
  EXPECT_FALSE(g.cardBest->hasParent()) << "no best yet on the first card";
  // Copied out as a number, since the game and its scorecard are gone by the time it is compared.
  int32_t plainHeight = g.scorecard->getHeight();
  // Ends this game by hand so that the next start has only the file to go on. The reference g must
  // not be used after this, which is why the second game gets a name of its own.
  TearDown();

  // A new start reads the history: the hole's best is there.
  startGame("records-kept-2");
  Golf& h = *game;
  EXPECT_EQ(h.history.bestHole[0].strokes, 5);
  EXPECT_EQ(h.history.bestHole[0].day, 20605);
  h.holeIndex = 0;
  h.strokes = 4;
  h.finishHole();
  ASSERT_TRUE(h.cardBest->hasParent());
  EXPECT_EQ(shown(*h.cardBest), "Best here: 5") << "the best before this hole";
  EXPECT_GE(h.cardBest->top, h.cardScore->bottom) << "below the card's own lines";
  // The card grows by exactly the added line, so nothing is squeezed or cut off.
  EXPECT_EQ(h.scorecard->getHeight(), plainHeight + h.cardBest->getHeight());
  EXPECT_EQ(h.history.bestHole[0].strokes, 4);
  TearDown();

  startGame("records-kept-3");
  EXPECT_EQ(game->history.bestHole[0].strokes, 4);
  playRoundToItsCard(*game);
  EXPECT_EQ(game->history.bestRound.strokes, 73);
  TearDown();
  startGame("records-kept-4");
  EXPECT_EQ(game->history.bestRound.strokes, 73);
  // The single holes finished in the first two starts made no round; the full one in the third
  // start is the only one counted.
  EXPECT_EQ(game->history.roundCount, 1);
  // A round one better is the best round, and its card says so.
  playRoundToItsCard(*game, 4);
  ASSERT_TRUE(game->roundCard->getFirstChild());
  EXPECT_EQ(shown(*static_cast<Vtext*>(game->roundCard->getFirstChild().get())), "Best round");
  EXPECT_EQ(game->history.bestRound.strokes, 72);
  EXPECT_EQ(game->history.roundCount, 2);
}

TEST_F(RoundsKept, ADamagedHistoryIsKeptAsideWithALineAndANewOneStarted) {
  saveFolder = scratchFolder("damaged-history");
  const std::vector<uint8_t> noise = {'T', 'L', 'V', 'H', 'I', 'S', 'T', 1, 0, 9, 9, 9};
  // Both passes use the same folder. The first leaves its file aside in place, so the second has
  // to find the next free name.
  for (const char* aside : {"tolvane-history.damaged", "tolvane-history.damaged-2"}) {
    SCOPED_TRACE(aside);
    writeBytes(historyPath(), noise);
    ::testing::internal::CaptureStdout();
    // The output is captured from before the start, because the line about the damage is printed
    // while the game starts up.
    startGame(std::string("damaged-") + aside);
    std::string line = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(line.find("is damaged"), std::string::npos) << line;
    EXPECT_NE(line.find(aside), std::string::npos) << line;
    EXPECT_EQ(fileBytes(saveFolder + "/" + aside), noise) << "kept whole";
    // The damaged file was moved, not copied: there is no history file until finishing a hole
    // writes a new one.
    EXPECT_FALSE(std::filesystem::exists(historyPath()));
    EXPECT_EQ(game->history.roundCount, 0);
    game->holeIndex = 2;
    game->strokes = 6;
    game->finishHole();
    RoundHistory fresh;
    std::vector<uint8_t> bytes = fileBytes(historyPath());
    const char* why = "";
    ASSERT_TRUE(fresh.decode(bytes.data(), static_cast<int32_t>(bytes.size()), &why)) << why;
    EXPECT_EQ(fresh.bestHole[2].strokes, 6);
    TearDown();
  }
  // With every name aside taken, the damaged file stays where it is and is never written over.
  for (int n = 3; n <= 9; ++n) writeBytes(saveFolder + "/tolvane-history.damaged-" + std::to_string(n), {1});
  writeBytes(historyPath(), noise);
  ::testing::internal::CaptureStdout();
  startGame("damaged-no-room");
  std::string line = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(line.find("could not be kept aside"), std::string::npos) << line;
  game->holeIndex = 2;
  game->strokes = 6;
  game->finishHole();
  // A hole has been finished, which would normally write the history, yet the bytes are still the
  // damaged ones.
  EXPECT_EQ(fileBytes(historyPath()), noise);
}

// The texts of a panel's children, with their bounds.
struct Cell {
  std::string text;
  int32_t l, t, r, b;
};

std::vector<Cell> cellsOf(Vsprite& panel) {
  std::vector<Cell> cells;
  // Cells come in the order of the children, and the cast needs every child of the panel to be a
  // Vtext.
  for (Vsprite* s = panel.firstChild.get(); s; s = s->nextSibling.get()) {
    cells.push_back({shown(*static_cast<Vtext*>(s)), s->left, s->top, s->right, s->bottom});
  }
  return cells;
}

TEST_F(RoundsKept, TheRoundsCardShowsEveryNumberWithNothingOverlappingAtThreeSizes) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{176, 220}, Size{240, 320}, Size{390, 632}}) {
    std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(name);
    // A fresh folder for each size makes every round the first in its history, which the plain
    // "Round" title checked below depends on.
    saveFolder = scratchFolder("round-card-" + name);
    startGame("round-card-" + name, true, true, size.w, size.h);
    Golf& g = *game;
    g.hidePanel(g.aimHelp);  // as when the ball drops
    playRoundToItsCard(g);
    // Draws the card into the frame buffer, which the picture is then written from. The picture is
    // for looking at; the checks use the sprites' bounds.
    g.render();
    writePng(::testing::TempDir() + "tolvane-round-card-" + name + ".png", g.frameBuffer.data, g.width, g.height);

    Vsprite& card = *g.roundCard;
    EXPECT_GE(card.left, 0);
    EXPECT_GE(card.top, 0);
    EXPECT_LE(card.right, size.w);
    EXPECT_LE(card.bottom, size.h);
    std::vector<Cell> cells = cellsOf(card);
    std::vector<std::string> texts;
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell& a = cells[i];
      texts.push_back(a.text);
      EXPECT_TRUE(a.l >= card.left && a.r <= card.right && a.t >= card.top && a.b <= card.bottom)
          << "\"" << a.text << "\" inside the card";
      for (size_t j = i + 1; j < cells.size(); ++j) {
        const Cell& b = cells[j];
        // Edges that only touch do not count: a cell ending at x = 10 and another starting at 10
        // are side by side.
        bool overlap = a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b;
        EXPECT_FALSE(overlap) << "\"" << a.text << "\" and \"" << b.text << "\"";
      }
    }
    // Whole texts are compared, so the "4" in "14" or "Total: 73, +1" adds nothing to the count of
    // "4".
    auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
    for (int32_t hole = 1; hole <= kRoundHoles; ++hole) EXPECT_GE(count(std::to_string(hole)), 1) << "hole " << hole;
    EXPECT_EQ(count("4"), 1 + 17 + 6) << "hole 4, seventeen fours and the six par 4s";
    EXPECT_EQ(count("5"), 1 + 6 + 1) << "hole 18's five, the par 5s and the hole number 5";
    EXPECT_EQ(count("36"), 3) << "the pars of each nine and the out's strokes";
    // Out is nine fours, 36; in is eight fours and a five, 37. Together they make the 73 below,
    // one over two nines of par 36.
    EXPECT_EQ(count("37"), 1) << "the in's strokes";
    EXPECT_EQ(count("Total: 73, +1"), 1);
    EXPECT_EQ(count("Round"), 1) << "the first round has none to beat: no \"Best round\"";
    TearDown();
  }
}

TEST_F(RoundsKept, TheRecordsScreenListsTheBestsAndPagesByKeysAndTaps) {
  saveFolder = scratchFolder("records-screen");
  // Days are counted from 1970-01-01, so 20605 is 2026-06-01, the date the screen's text must
  // show.
  watcher.day = 20605;
  startGame("records-screen");
  Golf& g = *game;
  playRoundToItsCard(g);
  // The round was played without going through the menu, so its views are taken down and the menu
  // state set by hand before the menu item is used.
  g.roundCard->removeFromParent();
  g.courseView->removeFromParent();
  g.state = StateMenu;

  // The menu item opens the screen, its top at 0; a key pages down, a tap
  // high up pages back, a tap in the middle closes it.
  Ref<Vtext> records;  // held: the screen drops it when it closes
  int32_t phase = 0;
  int32_t pagedDownTo = 0;
  g.gameMenu->selectByTag('C');
  press(kKeyAction);
  runUntil([&] {
    if (!records) {
      // The screen is known only by its text: the first child of the game that is a Vtext starting
      // with "Records" and a line break. Other kinds of sprite give null from the cast and are
      // passed over.
      for (Vsprite* s = g.firstChild.get(); s; s = s->nextSibling.get()) {
        Vtext* t = dynamic_cast<Vtext*>(s);
        if (t && t->getText() && std::string(t->getText()->c_str()).rfind("Records\n", 0) == 0) records = t;
      }
      if (!records) return false;
      EXPECT_EQ(records->getY(), 0);
    }
    int32_t top = records->getY() >> 15;
    auto tap = [&](int32_t y) {
      // A tap is an action press with a stylus position, and the position has to be stored before
      // the press that reads it.
      g.stylusX.store(100);
      g.stylusY.store(y);
      press(kKeyAction);
    };
    // Each phase sends one input and then waits for its effect before the next is sent; otherwise
    // the tap could arrive while the page is still at the top.
    if (phase == 0) {
      press(kKeyDown);
      phase = 1;
    } else if (phase == 1 && top < 0) {
      pagedDownTo = top;
      tap(10);
      phase = 2;
    } else if (phase == 2 && top == 0) {
      tap(g.height / 2);
      phase = 3;
    } else if (phase == 3) {
      // The screen can be asked for its parent even after closing, because records still holds a
      // reference to it.
      return !records->hasParent();
    }
    return false;
  });
  ASSERT_TRUE(records);
  std::string text = records->getText()->c_str();
  EXPECT_NE(text.find("Best round: 73 (+1), 2026-06-01"), std::string::npos) << text;
  EXPECT_NE(text.find("Hole 18 (par 5): 5, 2026-06-01"), std::string::npos) << text;
  EXPECT_NE(text.find("2026-06-01: 73 (+1)"), std::string::npos) << text;
  EXPECT_EQ(phase, 3) << "paged down, then up by the tap";
  // The top goes negative as the text moves up: on a screen 320 high it must have passed -160.
  EXPECT_LT(pagedDownTo, -(g.height / 2)) << "a page is most of a screen";
  EXPECT_FALSE(records->hasParent()) << "the tap in the middle closed it";
  EXPECT_EQ(g.state, StateMenu);
}

}  // namespace
