// round_bot.h -- a player for the headless runner: plays whole rounds by keys alone, reading only what is on the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "headless/headless_runner.h"

// One swing as the bot played it: where the ball lay and the stroke the HUD
// named (penalties included).
struct BotShot {
  int32_t x = 0, z = 0;  // world units
  int32_t surface = 0;   // the surface kind under the ball
  int32_t stroke = 0;    // the HUD's "Par N - S": S, the stroke about to be played
};

// One hole as the bot finished it, read off the scorecard.
struct BotHole {
  int32_t hole = 0;     // 1-18
  int32_t par = 0;
  int32_t strokes = 0;  // the card's "Strokes: N", penalties included
  int32_t shots = 0;    // swings the bot played
  std::string title;    // the card's title: "Par", "Score", "Game Over" ...
  std::string round;    // the card's round line, "Round: +3"
  std::vector<std::string> cues;  // the sound cues heard from the hole's start to its card
  std::string log;      // one line a shot: club, distance, power
  std::vector<BotShot> shotLog;  // every swing, in order
};

struct BotRound {
  std::vector<BotHole> holes;
  bool backAtTitle = false;  // the title screen came after the last card
  int32_t strokes() const;
  int32_t par() const;
};

// The bot sends keys through the runner and reads the state, the HUD and
// the wind arrow, the menu's texts, the ball's place, the scorecard and the
// sounds: what a player sees and hears. Like a player with the course's
// card it knows each hole's tee, pin and first aim point (the hole table).
// It sets nothing in the game.
//
// At each lie it keeps the game's aim and club, turns the aim into the wind
// when the wind is up, and stops the power meter at the millisecond that
// gives the power for the distance: to the aim point for a full club, to the
// cup for the wedge and the putter.
class RoundBot {
 public:
  struct Options {
    bool female = false;       // picks the golfer on the menu first
    int32_t rounds = 1;        // then plays this many rounds from "New game"
    bool allowForWind = true;  // aims off into a cross wind
    int32_t lookMs = 1000;     // how long it looks at each lie before it plays
  };

  // Takes over the runner's onFrame and its device's onCue.
  RoundBot(HeadlessRunner& runner, Options options);

  // Called on the scorecard, before the key that leaves it.
  std::function<void(const BotHole&)> onHoleEnd;
  // Called on the whole round's card after the last hole's, before the key that leaves it.
  std::function<void()> onRoundCard;
  // Called on the menu that follows a round's last card; 1 for the first round.
  std::function<void(int32_t round)> onRoundEnd;
  // Called with every key the bot types (as the runner's type), at the
  // virtual time it types it: a script line "MS text KEYS" plays it again.
  std::function<void(int64_t ms, const std::string& keys)> onKeys;

  bool finished() const { return finished_; }
  // Why the bot gave up (a hole that never ends, a screen it cannot read); empty when it did not.
  const std::string& error() const { return error_; }
  // The latest rounds, at most kRoundsKept of them, the one being played last.
  const std::vector<BotRound>& rounds() const { return rounds_; }
  static constexpr size_t kRoundsKept = 2;

 private:
  enum Phase { OnMenu, TogglingGolfer, Aiming, Turning, WaitMeter, WaitShot, LeavingCard, LeavingRoundCard, WaitTitle };

  void frame(HeadlessRunner& r);
  void menuFrame(HeadlessRunner& r);
  void planShot(HeadlessRunner& r);
  void fail(HeadlessRunner& r, const std::string& why);
  void send(HeadlessRunner& r, const std::string& text);

  HeadlessRunner& runner_;
  Options options_;
  Phase phase_ = OnMenu;
  std::vector<BotRound> rounds_;
  int32_t roundsStarted_ = 0;  // every round begun, including those no longer kept
  BotHole hole_;             // the hole being played
  int32_t club_ = 0;          // the club of the shot
  double targetYards_ = 0;    // how far the shot should go
  int32_t meterTarget_ = -1;  // a putt's: the meter's power (16.16) at its tick; -1 for the other clubs
  double shotFromX_ = 0, shotFromZ_ = 0, shotToX_ = 0, shotToZ_ = 0;  // the shot's line, world units
  int64_t meterStartMs_ = -1;  // the meter's first frame; -1 before it
  int64_t lastFrameMs_ = 0;
  int64_t lieSeenMs_ = -1;     // when the lie's aiming screen first showed
  bool leftAiming_ = false;  // the shot's swing has begun (the aiming screen was left)
  int32_t turnsLeft_ = 0;    // aim steps still to send, negative to the left
  std::string shotLine_;
  bool finished_ = false;
  std::string error_;
};

// The per-hole strokes of a round as a table, with par and the totals.
std::string formatRound(const BotRound& round);
