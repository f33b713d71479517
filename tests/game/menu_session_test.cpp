// menu_session_test.cpp -- the menu's screens and the saved game on the headless runner: help pages, about, exit, resume after a restart, sound off.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "session_steps.h"
#include "runtime/keys.h"
#include "headless/headless_runner.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace {

using game_fixture::shown;
namespace fs = std::filesystem;

// Every test passes its own name, so no two tests share a program folder or a save folder. Both
// folders are settled when this is called, so the restart test calls it once and gives the same
// config to two runners, and the second finds what the first saved.
HeadlessConfig menuConfig(const std::string& name) {
  HeadlessConfig config;
  config.programFolder = game_fixture::dataFolder("menu-session-" + name, true);
  config.saveFolder = scratchFolder("menu-session-save-" + name);
  config.maxMs = 120 * 1000;
  return config;
}

// The save is three 16-bit words, low byte first: the hole counted from 0, the strokes of the
// round, and the option flags. Call it before the runner is run, so that the game finds the file
// at its start. The path is joined by plain concatenation, so saveFolder has to end in a
// separator. A failed ASSERT here returns from this helper only; the test itself goes on.
void writeSave(const HeadlessConfig& config, std::vector<unsigned char> bytes) {
  std::FILE* f = std::fopen((config.saveFolder + "tolvane").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Gives the bytes as they lie in the file, or an empty vector when it cannot be opened. The buffer
// is larger than the six bytes of a save, so a file that grew longer compares unequal instead of
// being cut to fit.
std::vector<unsigned char> readSave(const HeadlessConfig& config) {
  std::vector<unsigned char> bytes(16);
  std::FILE* f = std::fopen((config.saveFolder + "tolvane").c_str(), "rb");
  if (!f) return {};
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  return bytes;
}

// The help viewer's text: the one text sprite of the game with the panel fill.
Vtext* helpText(Golf& g) {
  // Only the game's direct children are searched, so text inside a panel is not found. The steps
  // below use the null result both to wait for the viewer to open and to see that it has closed.
  for (Vsprite* s = g.firstChild.get(); s; s = s->nextSibling.get()) {
    Vtext* t = dynamic_cast<Vtext*>(s);
    if (t && t->colour == Golf::kPanelColour) return t;
  }
  return nullptr;
}

using session_steps::menuShown;
using session_steps::pressKey;
using session_steps::runSteps;
using session_steps::Step;
using session_steps::typeAtMenu;

// Each step notes where the text lies and then sends its key, so an entry shows the outcome of the
// key before it. One Up, 24 Down, 24 Up and the closing Q make the 50 entries checked below.
TEST(MenuSession, HelpPagesDownToItsEndAndUpToItsTopAndAnotherKeyClosesIt) {
  HeadlessRunner runner(menuConfig("help"));
  std::vector<int32_t> ys;  // the text's top in pixels after each paging key
  std::vector<int64_t> repaints;  // the screen's repaints until then
  int32_t textHeight = 0, textX = -1;
  auto page = [&](int code) {
    // The key code is captured by value because the parameter is gone once page returns; the rest
    // are locals of the test and outlive the run.
    return [&, code](HeadlessRunner& r) {
      Vtext* help = helpText(r.game());
      if (!help) return false;
      ys.push_back(help->getY() >> 15);
      repaints.push_back(r.headlessDevice().repaintCount());
      textHeight = help->getHeight();
      textX = help->getX() >> 15;
      r.press(code);
      r.release(code);
      return true;
    };
  };
  std::vector<Step> steps = {typeAtMenu("H"), page(kKeyUp)};
  // The digit and the arrow take turns, so both ways of paging are exercised. The presses left
  // over once the end is reached test that the text then stays put.
  for (int i = 0; i < 24; ++i) steps.push_back(page(i % 2 ? '8' : kKeyDown));
  for (int i = 0; i < 24; ++i) steps.push_back(page(i % 2 ? '2' : kKeyUp));
  steps.push_back(page('Q'));
  steps.push_back([](HeadlessRunner& r) { return menuShown(r.game()); });
  runSteps(runner, steps);

  Golf& g = runner.game();
  int32_t lineHeight = Vtext::getDefaultFont()->getLineHeight();
  ASSERT_GT(lineHeight, 0);
  // A page is one line less than the whole lines that fit, so the last full line of one page is
  // the first of the next. With lines of 16 pixels, 320 / 16 - 1 = 19 lines, a step of 304 pixels.
  const int32_t pageHeight = (320 / lineHeight - 1) * lineHeight;
  EXPECT_EQ(textX, (240 - 232) / 2) << "232 pixels wide, centred";
  ASSERT_GT(textHeight, 320 * 3) << "the help is several screens long";
  ASSERT_EQ(ys.size(), 50u);
  EXPECT_EQ(ys[0], 0) << "the help opens at its top";
  EXPECT_EQ(ys[1], 0) << "Up at the top does nothing";
  int32_t lowest = 0;
  // Entry 0 is the opening position and entry 1 follows the first Up, so entries 2 to 25 follow
  // the 24 Down keys and 26 to 49 the 24 Up keys.
  for (size_t i = 2; i < 26; ++i) {
    // The text's top goes negative as it is paged down, so the earlier value less the later one is
    // a positive distance.
    int32_t step = ys[i - 1] - ys[i];
    EXPECT_TRUE(step == 0 || step == pageHeight) << "key " << i << ": moved " << step;
    int64_t strips = repaints[i] - repaints[i - 1];
    if (step == 0) {
      // Height plus top is the text's lower edge on the screen. Staying put is right only when
      // that edge was already at 320 or above it.
      EXPECT_LE(textHeight + ys[i - 1], 320) << "key " << i << ": stayed before the end was on the screen";
      EXPECT_EQ(strips, 0) << "key " << i << ": nothing changed, nothing is wiped";
    } else {
      EXPECT_GT(textHeight + ys[i - 1], 320) << "key " << i << ": paged on past the end";
      // One repaint for each 8 rows gives 40 for a page. Any other repaint between the two notes
      // would upset the count too.
      EXPECT_EQ(strips, 320 / 8) << "key " << i << ": the new page is wiped on in strips from the top";
    }
    if (ys[i] < lowest) lowest = ys[i];
  }
  EXPECT_LE(textHeight + lowest, 320) << "the end was reached";
  EXPECT_GT(textHeight + lowest, 0) << "and is still on the screen";
  EXPECT_EQ(ys.back(), 0) << "paging up comes back to the top";
  for (size_t i = 26; i < ys.size(); ++i) EXPECT_LE(ys[i], 0) << "never above the top";
  EXPECT_EQ(helpText(g), nullptr) << "closed";
  EXPECT_EQ(g.state, StateMenu);
  game_fixture::dismantleGame(g);
}

TEST(MenuSession, WithNoFontTheHelpShowsNothingAndAKeyStillClosesIt) {
  HeadlessConfig config = menuConfig("help-no-font");
  // The file has to go before the runner starts, or the game could still load the font.
  fs::remove(config.programFolder + "f16.bin");  // the font of a 240 x 320 screen
  HeadlessRunner runner(std::move(config));
  int32_t shownHeight = -1;
  runSteps(runner, {typeAtMenu("H"),
                    [&](HeadlessRunner& r) {
                      Vtext* help = helpText(r.game());
                      if (!help) return false;
                      // The height starts at -1, so the 0 expected below also proves that this
                      // step was reached.
                      shownHeight = help->getHeight();
                      // These are the paging keys, sent to a text with no height; the next step
                      // then requires the viewer to be still open.
                      r.type("8828");
                      return true;
                    },
                    [](HeadlessRunner& r) { return helpText(r.game()) != nullptr; }, pressKey(kKeyAction),
                    [](HeadlessRunner& r) { return menuShown(r.game()); }});
  EXPECT_EQ(shownHeight, 0);
  EXPECT_EQ(helpText(runner.game()), nullptr);
  game_fixture::dismantleGame(runner.game());
}

// The panel is opened twice, since each way of closing it needs a panel to close: first a letter
// key, after the arrows have failed to, then a change of screen size.
TEST(MenuSession, AboutIsCentredStaysForArrowsAndGoesOnAnotherKeyOrAResize) {
  HeadlessRunner runner(menuConfig("about"));
  bool centred = false, stayed = false;
  runSteps(runner, {typeAtMenu("A"),
                    [&](HeadlessRunner& r) {
                      Golf& g = r.game();
                      if (!g.aboutPanel->hasParent()) return false;
                      // Positions are fixed point with 15 fraction bits, so the shift gives whole
                      // pixels to compare with the centred place.
                      centred = g.aboutPanel->getX() >> 15 == (240 - g.aboutPanel->getWidth()) / 2 &&
                                g.aboutPanel->getY() >> 15 == (320 - g.aboutPanel->getHeight()) / 2 &&
                                g.aboutPanel->colour == Golf::kPanelColour && !menuShown(g);
                      r.type("\x01\x02\x03\x04");  // the four arrows
                      return true;
                    },
                    [&](HeadlessRunner& r) {
                      // Looked at in a step of its own, after the one that sent the arrows, and
                      // before the x that does close the panel.
                      stayed = r.game().aboutPanel->hasParent();
                      r.type("x");
                      return true;
                    },
                    [](HeadlessRunner& r) { return menuShown(r.game()) && !r.game().aboutPanel->hasParent(); },
                    typeAtMenu("A"),
                    [](HeadlessRunner& r) {
                      if (!r.game().aboutPanel->hasParent()) return false;
                      r.resize(320, 240);
                      return true;
                    },
                    [](HeadlessRunner& r) { return menuShown(r.game()); }});
  Golf& g = runner.game();
  EXPECT_TRUE(centred);
  EXPECT_TRUE(stayed) << "arrows do not close it";
  // One version number: the program's --version and its manual page say the
  // same as the panel's first line.
  auto* firstLine = dynamic_cast<Vtext*>(g.aboutPanel->firstChild.get());
  // The panel keeps its lines after it has left the screen, so the version can still be read here.
  ASSERT_NE(firstLine, nullptr);
  std::string about = shown(*firstLine);
  const std::string prefix = "Tolvane Version ";
  ASSERT_EQ(about.substr(0, prefix.size()), prefix) << about;
  std::string number = about.substr(prefix.size());
  // The --version check is left out when no program binary is known; the manual page is compared
  // in either case.
  if (!program_run::binary().empty()) {
    EXPECT_EQ(program_run::runTolvane({"--version"}).out, "tolvane " + number + "\n");
  }
  std::string manual = program_run::readAll(std::string(TOLVANE_DATA_DIR) + "/tolvane.6");
  // The whole heading line has to match, its month included, so a new version number or a new
  // month in the manual means a change here as well.
  EXPECT_NE(manual.find(".TH TOLVANE 6 \"December 2026\" \"Tolvane " + number + "\""), std::string::npos)
      << manual.substr(0, 200);
  EXPECT_FALSE(g.aboutPanel->hasParent());
  EXPECT_EQ(g.getWidth(), 320);
  EXPECT_EQ(g.state, StateMenu);
  game_fixture::dismantleGame(g);
}

// What a player sees of the title screen at the small screens' sizes: the
// whole title picture (its green was cut at both sides of a 176-pixel
// screen), and the menu and the about panel clear of it and on the screen.
TEST(MenuSession, TheTitlePictureIsWholeAndTheMenuAndAboutStayClearOfIt) {
  // Right and bottom lie one past the last pixel. A panel whose top equals the title's bottom
  // therefore touches it without overlapping, and a right edge of 176 still fits a 176-pixel
  // screen.
  struct Rect {
    int32_t left, top, right, bottom;
  };
  auto boundsOf = [](const Vsprite& s) { return Rect{s.left, s.top, s.right, s.bottom}; };
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  const int sizes[][2] = {{176, 220}, {240, 320}, {320, 240}};
  for (const auto& size : sizes) {
    const std::string name = std::to_string(size[0]) + "x" + std::to_string(size[1]);
    HeadlessConfig config = menuConfig("title-" + name);
    config.gameWidth = size[0];
    config.gameHeight = size[1];
    HeadlessRunner runner(config);
    // All three start empty, so a title that was never measured fails the check that its bottom
    // lies below its top.
    Rect title{}, menu{}, about{};
    runSteps(runner, {[&](HeadlessRunner& r) {
                        Golf& g = r.game();
                        if (!menuShown(g) || !g.titleSprite) return false;
                        title = boundsOf(*g.titleSprite);
                        // The menu is measured before A is sent, because it is not shown while the
                        // about panel is up.
                        menu = boundsOf(*g.gameMenu);
                        r.type("A");
                        return true;
                      },
                      [&](HeadlessRunner& r) {
                        if (!r.game().aboutPanel->hasParent()) return false;
                        about = boundsOf(*r.game().aboutPanel);
                        r.type("x");
                        return true;
                      },
                      [](HeadlessRunner& r) { return menuShown(r.game()); }});
    EXPECT_GE(title.left, 0) << name;
    EXPECT_LE(title.right, size[0]) << name;
    EXPECT_GE(title.top, 0) << name;
    EXPECT_GT(title.bottom, title.top) << name << ": the title is drawn";
    for (const Rect& panel : {menu, about}) {
      EXPECT_FALSE(overlap(panel, title)) << name << ": a panel at (" << panel.left << ", " << panel.top << ")-("
                                          << panel.right << ", " << panel.bottom << ") over the title, whose bottom is "
                                          << title.bottom;
      EXPECT_GE(panel.left, 0) << name;
      EXPECT_LE(panel.right, size[0]) << name;
      EXPECT_LE(panel.bottom, size[1]) << name;
    }
    game_fixture::dismantleGame(runner.game());
  }
}

TEST(MenuSession, ExitAndEscapeOnTheMenuEndTheProgramInOrder) {
  // The cast gives both list entries the same type, which the braced list needs.
  for (int key : {static_cast<int>('E'), kKeyBack}) {
    HeadlessRunner runner(menuConfig("exit"));
    int64_t pressedAt = -1;
    // This hook is used in place of the step list because the run is expected to end by itself.
    // The -1 means that the key has not been sent yet, so it is sent once only.
    runner.onFrame = [&](HeadlessRunner& r) {
      if (pressedAt < 0 && menuShown(r.game())) {
        r.press(key);
        r.release(key);
        pressedAt = r.nowMs();
      } else if (pressedAt >= 0 && r.nowMs() > pressedAt + 1000) {
        r.stop();  // still running a second later: the exit did not come
      }
    };
    EXPECT_EQ(runner.run(), 0) << runner.error();
    EXPECT_TRUE(runner.headlessDevice().exitRequested()) << "key " << key;
    // An exit that had to be forced comes more than 1000 ms after the key and fails here. So does
    // a menu that never appeared, as the limit is then -1 + 100 = 99 ms.
    EXPECT_LT(runner.nowMs(), pressedAt + 100) << "key " << key;
    game_fixture::dismantleGame(runner.game());
  }
}

TEST(MenuSession, AGameSavedOnHoleSevenResumesThereAfterARestartWithItsOptions) {
  HeadlessConfig config = menuConfig("restart");
  // By default copy_file throws when the target exists, so this relies on the folder being made
  // without these holes.
  fs::copy_file(fs::path(TOLVANE_DATA_DIR) / "holes_7-9", fs::path(config.programFolder) / "holes_7-9");
  // Holes 1-6 played in 22 strokes: the save points at hole 7.
  writeSave(config, {6, 0, 22, 0, 0, 0});
  // The pointers are copied into the step, so the variables they point to have to outlive the run.
  auto aimingOnHole = [](std::string* hole, int32_t* round) {
    return [hole, round](HeadlessRunner& r) {
      Golf& g = r.game();
      if (g.state != StateAiming || !g.aimHelp->hasParent()) return false;
      *hole = shown(*g.hudHole);
      *round = g.roundStrokes;
      return true;
    };
  };
  std::string hole;
  int32_t round = -1;
  {
    // The first game lives in its own block and is gone before the second starts, so the second
    // can know the options only from the save. S and M each change one option from the flags of 0:
    // 1 for sound off and 2 for the female golfer make 3.
    HeadlessRunner runner(config);
    runSteps(runner, {typeAtMenu("R"), aimingOnHole(&hole, &round), pressKey(kKeyBack), typeAtMenu("S"),
                      typeAtMenu("M")});
    EXPECT_EQ(hole, "Hole 7");
    EXPECT_EQ(round, 22);
    game_fixture::dismantleGame(runner.game());
  }
  EXPECT_EQ(readSave(config), (std::vector<unsigned char>{6, 0, 22, 0, 3, 0}))
      << "in the middle of hole 7 the hole word stays 6; flags 3: sound off, female golfer";

  // A fresh game on the same save folder.
  hole.clear();
  // Cleared so that values left from the first run cannot pass for those of the second.
  round = -1;
  HeadlessRunner runner(config);
  std::string sound, golfer;
  runSteps(runner, {[&](HeadlessRunner& r) {
                      if (!menuShown(r.game())) return false;
                      // The labels are read before R is sent, which shows that the options are
                      // restored by the time the menu appears, not only on resuming.
                      sound = shown(*r.game().soundMenuItem);
                      golfer = shown(*r.game().genderMenuItem);
                      r.type("R");
                      return true;
                    },
                    aimingOnHole(&hole, &round)});
  Golf& g = runner.game();
  EXPECT_EQ(sound, "Sound off");
  EXPECT_EQ(golfer, "Female player");
  EXPECT_EQ(hole, "Hole 7");
  EXPECT_EQ(round, 22);
  EXPECT_EQ(g.golfer->getImageIndex(), Golf::kFemaleBaseFrame) << "her stance with the driver";
  EXPECT_TRUE(runner.headlessDevice().cues().empty()) << "not even the start-up music";
  game_fixture::dismantleGame(g);
}

TEST(MenuSession, ADamagedSaveWithHoleWord500ResumesHoleOneOfANewRound) {
  HeadlessConfig config = menuConfig("damaged");
  // Low byte first, 0xF4 + 0x01 * 256 = 244 + 256 = 500. The 30 strokes are there to show that
  // they are dropped along with the hole.
  writeSave(config, {0xF4, 0x01, 30, 0, 0, 0});
  HeadlessRunner runner(config);
  std::string hole;
  runSteps(runner, {typeAtMenu("R"), [&](HeadlessRunner& r) {
                      if (r.game().state != StateAiming || !r.game().aimHelp->hasParent()) return false;
                      hole = shown(*r.game().hudHole);
                      return true;
                    }});
  EXPECT_EQ(hole, "Hole 1");
  EXPECT_EQ(runner.game().roundStrokes, 0);
  game_fixture::dismantleGame(runner.game());
}

TEST(MenuSession, WithSoundOffNoCueReachesTheDevice) {
  struct Case {
    unsigned char flags;
    std::vector<std::string> cues;
  };
  // The run with flags 0 proves that these same keys do give cues; without it an empty list for
  // flags 1 would show nothing. The lists are compared whole, so order and repeats count.
  const Case cases[] = {{0, {"music", "swing", "hit"}}, {1, {}}};
  for (const Case& c : cases) {
    HeadlessConfig config = menuConfig("sound-" + std::to_string(c.flags));
    writeSave(config, {0, 0, 0, 0, c.flags, 0});
    HeadlessRunner runner(config);
    runSteps(runner, {typeAtMenu("N"),
                      [](HeadlessRunner& r) {
                        // Each 5 waits for its own state, the first for aiming and the second for
                        // the power swing, so neither is sent too early.
                        if (r.game().state != StateAiming || !r.game().aimHelp->hasParent()) return false;
                        r.type("5");
                        return true;
                      },
                      [](HeadlessRunner& r) {
                        if (r.game().state != StateSwingPower) return false;
                        r.type("5");
                        return true;
                      },
                      [](HeadlessRunner& r) { return r.game().state == StateBallInPlay; }});
    EXPECT_EQ(runner.headlessDevice().cues(), c.cues) << "flags " << int(c.flags);
    game_fixture::dismantleGame(runner.game());
  }
}

}  // namespace
