// round_bot.cpp -- the round bot's play: the menu, each lie's power and aim, the meter's stop, the penalties and the scorecard.
#include "bot/round_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/course_tables.h"
#include "game/measured_clubs.h"
#include "game/shot_aids.h"
#include "runtime/keys.h"

namespace {

// The text that presses the game key code n times, as the player types it.
std::string keys(int32_t code, int32_t n = 1) { return std::string(static_cast<size_t>(n), static_cast<char>(code)); }

// The meter fills at 3072 a millisecond, 0x640000 being full power (200).
constexpr int32_t kMeterPerMs = 3072;
constexpr int32_t kPowerUnit = 0x8000;  // one unit of the 0-200 power
constexpr int32_t kFullPower = 200;
constexpr double kWorldPerYard = 32766.0;
// How far past the cup a putt is struck to roll.
constexpr double kPuttPastYards = 0.3;
// A hole the bot has not holed after this many shots is one it cannot play.
constexpr int32_t kGiveUpShots = 40;
constexpr int32_t kAimStep = 128;  // angle units a Left or Right key turns
// The key queue holds nine codes: at most this many turns a frame.
constexpr int32_t kTurnsPerFrame = 8;
constexpr int32_t kArrowStep = 0x400;  // the wind arrow turns in 32 steps of this many angle units

// How far each full club sends the ball at full power, carry and roll on
// flat fairway, in yards: measured with `measure_clubs` (tools/course/),
// which launches the ball as the game does from flat ground, no wind, and
// plays it to rest as the game judges rest. Every club falls short of its
// nominal distance, so the bot scales the power from these.
constexpr double kFullClubYards[9] = {201, 190, 172, 162, 162, 148, 135, 120, 116};

// How far a cross wind of strength 1 on the HUD pushes each club's shot
// (0-9) aside at full power, in yards: `measure_clubs wind` (a wind straight
// across on flat fairway, to rest) gives 3.7, 7.5 and 15.2 yards for the
// driver at strengths 2, 4 and 8, so the push grows with the strength; for
// the wedge it falls with about the square of the power. Putts roll
// under the wind.
constexpr double kWindPushYards[10] = {1.88, 1.73, 1.42, 1.29, 1.32, 1.13, 0.97, 0.80, 0.74, 0.35};

// The total run of the wedge and of the putter at each power from 1 to 200
// (index p - 1), hundredths of a yard on flat fairway (a green runs the
// same): printed by `measure_clubs curve`, which plays each shot with the
// game's launch and physics to rest as the game judges rest, and pasted
// here unedited. The wedge is not monotonic: it jumps from 53 to 59 yards
// at power 173, which the physics gives. The putter's roll grows on one
// line, about 0.3 yards a power step, to 59 yards at full power.
constexpr int32_t kWedgeCurve[kFullPower] = {
    32, 63, 96, 127, 159, 191, 222, 254, 285, 318, 351, 381, 411, 446, 476, 512, 541, 571, 604, 634,
    669, 701, 730, 762, 794, 825, 859, 891, 921, 953, 985, 1015, 1047, 1082, 1110, 1144, 1174, 1207, 1238, 1271,
    1300, 1335, 1364, 1395, 1430, 1457, 1492, 1523, 1552, 1587, 1619, 1646, 1678, 1713, 1743, 1773, 1802, 1839, 1868, 1900,
    1930, 1960, 1995, 2027, 2057, 2087, 2119, 2148, 2178, 2210, 2246, 2277, 2307, 2338, 2370, 2400, 2430, 2462, 2492, 2523,
    2553, 2585, 2616, 2646, 2677, 2709, 2741, 2771, 2801, 2833, 2865, 2895, 2925, 2957, 2990, 3022, 3051, 3082, 3113, 3138,
    3168, 3200, 3232, 3264, 3296, 3326, 3357, 3389, 3420, 3445, 3475, 3507, 3539, 3571, 3604, 3634, 3658, 3691, 3723, 3754,
    3784, 3817, 3841, 3873, 3904, 3935, 3967, 3992, 4024, 4056, 4087, 4119, 4142, 4174, 4206, 4239, 4271, 4293, 4325, 4357,
    4389, 4412, 4445, 4476, 4507, 4533, 4565, 4596, 4629, 4651, 4683, 4715, 4748, 4771, 4803, 4835, 4859, 4891, 4923, 4956,
    4977, 5008, 5041, 5066, 5098, 5131, 5163, 5184, 5216, 5248, 5273, 5305, 5892, 5913, 5950, 5987, 6007, 6047, 6085, 6103,
    6142, 6181, 6202, 6239, 6277, 6296, 6336, 6375, 6393, 6432, 6471, 6491, 6531, 6568, 6587, 6626, 6647, 6686, 6723, 6742};
constexpr int32_t kPuttCurve[kFullPower] = {
    32, 60, 92, 121, 153, 183, 212, 243, 272, 304, 335, 365, 395, 425, 454, 486, 517, 546, 578, 607,
    637, 667, 698, 728, 760, 789, 819, 850, 880, 909, 940, 972, 1001, 1031, 1060, 1091, 1122, 1153, 1183, 1213,
    1243, 1273, 1303, 1333, 1363, 1395, 1425, 1454, 1484, 1514, 1544, 1575, 1606, 1636, 1666, 1695, 1725, 1755, 1784, 1814,
    1846, 1875, 1907, 1936, 1965, 1994, 2024, 2055, 2086, 2116, 2145, 2174, 2205, 2236, 2265, 2294, 2324, 2355, 2385, 2414,
    2443, 2474, 2505, 2533, 2563, 2593, 2623, 2652, 2683, 2713, 2742, 2770, 2802, 2832, 2860, 2891, 2921, 2949, 2980, 3010,
    3038, 3069, 3099, 3127, 3157, 3188, 3216, 3247, 3276, 3305, 3336, 3364, 3394, 3424, 3452, 3482, 3512, 3540, 3572, 3600,
    3630, 3660, 3687, 3719, 3747, 3777, 3807, 3834, 3866, 3893, 3923, 3952, 3981, 4012, 4039, 4071, 4098, 4128, 4157, 4186,
    4216, 4243, 4275, 4302, 4332, 4360, 4391, 4419, 4448, 4478, 4508, 4536, 4564, 4594, 4621, 4652, 4679, 4711, 4737, 4768,
    4795, 4826, 4853, 4884, 4911, 4940, 4968, 4998, 5026, 5056, 5084, 5113, 5141, 5171, 5199, 5229, 5256, 5287, 5314, 5345,
    5371, 5402, 5428, 5458, 5485, 5515, 5543, 5572, 5600, 5629, 5657, 5686, 5714, 5742, 5772, 5799, 5829, 5855, 5886, 5913};

// The power (0-200) the meter shows after running so many milliseconds.
int32_t meterPower(int64_t ms) {
  int64_t power = kMeterPerMs * ms / kPowerUnit;
  return static_cast<int32_t>(power < kFullPower ? power : kFullPower);
}

// How far the club sends the ball at the power (1-200), in yards.
double runYards(int32_t club, int32_t power) {
  if (club == Golf::kPutter) return kPuttCurve[power - 1] / 100.0;
  if (club == Golf::kPitchingWedge) return kWedgeCurve[power - 1] / 100.0;
  // Below a full swing the run falls as the carry does: the game's table
  // of each club's carry at every power.
  return kFullClubYards[club] * kMeasuredCarryCurve[club][power] / kMeasuredCarryCurve[club][kFullPower];
}

// What a text sprite shows: its text, then its number field.
std::string shown(Vtext* t) {
  if (!t) return "";
  std::string s = t->getText() ? t->getText()->c_str() : "";
  for (int32_t i = t->digitCount - 1; i >= 0; --i) s += static_cast<char>(t->digits[i]);
  return s;
}

// The number at the end of a readout such as "Hole 12" or "Yards 360"; -1 when there is none.
int32_t trailingNumber(const std::string& s) {
  size_t i = s.size();
  while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i;
  return i == s.size() ? -1 : std::atoi(s.c_str() + i);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The club whose label the HUD shows; -1 when none matches. The putter
// shows its range when it is not the whole putt ("PT 20ft"): that range
// goes into puttRange.
int32_t clubFromLabel(const std::string& label, int32_t& puttRange) {
  puttRange = shot_aids::kWholePutt;
  for (int32_t i = 0; i < Golf::kClubCount; ++i) {
    if (label == clubName(i)->c_str() + 2) return i;
  }
  for (int32_t range = 0; range < shot_aids::kWholePutt; ++range) {
    if (label == "PT " + std::to_string(shot_aids::kPuttRangeFeet[range]) + "ft") {
      puttRange = range;
      return Golf::kPutter;
    }
  }
  return -1;
}

double yardsBetween(double ax, double az, double bx, double bz) {
  return std::hypot(ax - bx, az - bz) / kWorldPerYard;
}

// A shot's carry is about seven eighths of its run on the flat (the
// driver's 176 of 201 yards, the 6-iron's 129 of 148, the wedge's 54 of 67).
constexpr double kCarryShare = 0.85;
// Water a shot would reach but not carry is laid up short of by this many
// yards, and carried with this many to spare.
constexpr double kLayUpShortYards = 15;
constexpr double kCarryMarginYards = 8;

// How far to play a shot of `yards` from (bx, bz) toward (tx, tz): the
// same, unless water crosses the line where the ball would come down or
// run into it (a tenth past the flat run included) and the carry does not
// clear its far side; then short of it.
double layUpYards(VpolyTerrain& course, double bx, double bz, double tx, double tz, double yards) {
  double length = yardsBetween(bx, bz, tx, tz);
  if (length < 1) return yards;
  auto wet = [&](double s) {
    double t = s / length;
    return course.surfaceAt(static_cast<Fixed>(bx + (tx - bx) * t), static_cast<Fixed>(bz + (tz - bz) * t)) ==
           kSurfaceWater;
  };
  // Downhill a ball runs on past its flat run: a tenth more is looked at.
  double nearSide = -1;
  for (double s = 1; s <= std::min(yards * 1.1, length); s += 1) {
    if (wet(s)) {
      nearSide = s;
      break;
    }
  }
  if (nearSide < 0) return yards;
  double farSide = nearSide;
  while (farSide < length && wet(farSide)) farSide += 1;
  if (yards * kCarryShare >= farSide + kCarryMarginYards) return yards;
  return nearSide - kLayUpShortYards > 10 ? nearSide - kLayUpShortYards : yards;
}

}  // namespace

int32_t BotRound::strokes() const {
  int32_t sum = 0;
  for (const BotHole& h : holes) sum += h.strokes;
  return sum;
}

int32_t BotRound::par() const {
  int32_t sum = 0;
  for (const BotHole& h : holes) sum += h.par;
  return sum;
}

RoundBot::RoundBot(HeadlessRunner& runner, Options options) : runner_(runner), options_(options) {
  runner_.onFrame = [this](HeadlessRunner& r) { frame(r); };
  runner_.headlessDevice().onCue = [this](const std::string& cue) { hole_.cues.push_back(cue); };
}

void RoundBot::send(HeadlessRunner& r, const std::string& text) {
  if (onKeys) onKeys(r.nowMs(), text);
  r.type(text);
}

void RoundBot::fail(HeadlessRunner& r, const std::string& why) {
  if (error_.empty()) error_ = why;
  finished_ = true;
  r.stop();
}

void RoundBot::frame(HeadlessRunner& r) {
  if (finished_) return;
  Golf& g = r.game();
  bool aimingShown = g.state == StateAiming && g.aimHelp && g.aimHelp->hasParent();
  switch (phase_) {
    case OnMenu:
    case TogglingGolfer:
      menuFrame(r);
      break;
    case Aiming:
      // A look at the lie first, while the wind drifts on.
      if (!aimingShown) break;
      if (lieSeenMs_ < 0) lieSeenMs_ = r.nowMs();
      if (r.nowMs() - lieSeenMs_ >= options_.lookMs) planShot(r);
      break;
    case Turning:
      if (!aimingShown) break;
      if (turnsLeft_ != 0) {
        int32_t n = std::min(std::abs(turnsLeft_), kTurnsPerFrame);
        send(r, keys(turnsLeft_ > 0 ? kKeypadRight : kKeypadLeft, n));
        turnsLeft_ += turnsLeft_ > 0 ? -n : n;
        break;
      }
      send(r, keys(kKeypadAction));
      meterStartMs_ = -1;
      phase_ = WaitMeter;
      break;
    case WaitMeter: {
      if (g.state != StateSwingPower) {
        if (meterStartMs_ >= 0) fail(r, "the meter went away before it was stopped");
        break;
      }
      // The meter shows empty on its first frame and grows from there by
      // kMeterPerMs a millisecond; a key stops it at what it shows when the
      // key comes in. So the key goes in at the frame whose power sends the
      // ball nearest the distance, looking one frame ahead; a full meter is
      // stopped by the key before it slices.
      int64_t now = r.nowMs();
      if (meterStartMs_ < 0) {
        meterStartMs_ = now;
        lastFrameMs_ = now;
        break;
      }
      int64_t frameMs = now - lastFrameMs_;
      lastFrameMs_ = now;
      int32_t powerNow = meterPower(now - meterStartMs_);
      int32_t powerNext = meterPower(now + frameMs - meterStartMs_);
      if (powerNow < 1) break;
      double missNow = std::fabs(runYards(club_, powerNow) - targetYards_);
      double missNext = std::fabs(runYards(club_, powerNext) - targetYards_);
      if (meterTarget_ >= 0) {
        // The putter: the meter stopped at the tick for a point just past the cup.
        missNow = std::fabs(static_cast<double>(kMeterPerMs) * (now - meterStartMs_) - meterTarget_);
        missNext = std::fabs(static_cast<double>(kMeterPerMs) * (now + frameMs - meterStartMs_) - meterTarget_);
      }
      if (powerNow >= kFullPower || missNow <= missNext) {
        send(r, keys(kKeypadAction));
        char power[32];
        std::snprintf(power, sizeof power, ", power %d\n", powerNow);
        hole_.shots += 1;
        hole_.log += shotLine_ + power;
        BotShot shot;
        shot.x = g.ballSprite->getWorldX();
        shot.z = g.ballSprite->getWorldZ();
        shot.surface = g.course->surfaceAt(shot.x, shot.z);
        shot.stroke = trailingNumber(shown(g.hudPar.get()));
        hole_.shotLog.push_back(shot);
        leftAiming_ = false;
        phase_ = WaitShot;
      }
      break;
    }
    case WaitShot:
      if (g.state == StateScorecard) {
        hole_.hole = trailingNumber(shown(g.hudHole.get()));
        if (hole_.hole < 1 || hole_.hole > Golf::kHoleCount) {
          fail(r, "a scorecard for no hole: \"" + shown(g.hudHole.get()) + "\"");
          break;
        }
        hole_.par = holePar(hole_.hole - 1);
        hole_.strokes = trailingNumber(shown(g.cardStrokes.get()));
        hole_.title = shown(g.cardTitle.get());
        hole_.round = shown(g.cardRound.get());
        if (rounds_.empty()) {
          rounds_.emplace_back();
          roundsStarted_++;
        }
        rounds_.back().holes.push_back(hole_);
        if (onHoleEnd) onHoleEnd(hole_);
        send(r, keys(kKeypadAction));  // any key but an arrow leaves the card
        phase_ = LeavingCard;
      } else if (g.state == StateMapView) {
        // Out of bounds: the map with its message, until a key.
        send(r, keys(kKeyMenu));
      } else if (aimingShown && leftAiming_) {
        if (hole_.shots >= kGiveUpShots) {
          fail(r, "hole " + shown(g.hudHole.get()) + " not holed in " + std::to_string(hole_.shots) + " shots:\n" +
                      hole_.log);
          break;
        }
        // Where the shot came to rest against its line, for the log.
        double bx = g.ballSprite->getWorldX(), bz = g.ballSprite->getWorldZ();
        double lx = shotToX_ - shotFromX_, lz = shotToZ_ - shotFromZ_;
        double length = std::max(std::hypot(lx, lz), 1.0);
        double across = (lx * (bz - shotFromZ_) - lz * (bx - shotFromX_)) / length / kWorldPerYard;
        double along = (lx * (bx - shotFromX_) + lz * (bz - shotFromZ_)) / length / kWorldPerYard;
        char rest[96];
        std::snprintf(rest, sizeof rest, "    came to rest %.1f yards %s of the line, %.1f of %.1f yards along it\n",
                      std::fabs(across), across < 0 ? "left" : "right", along, targetYards_);
        hole_.log += rest;
        phase_ = Aiming;
        lieSeenMs_ = -1;
        frame(r);
      } else if (g.state != StateAiming && g.state != StateSwingPower) {
        leftAiming_ = true;
      }
      break;
    case LeavingCard:
      if (g.state == StateScorecard) {
        // After the last hole's card, the whole round's, until a key.
        if (g.roundCard && g.roundCard->hasParent()) {
          if (onRoundCard) onRoundCard();
          send(r, keys(kKeypadAction));
          phase_ = LeavingRoundCard;
        }
        break;
      }
      if (g.state == StateTitle || g.state == StateMenu) {
        phase_ = WaitTitle;
        frame(r);
      } else {
        hole_ = BotHole();
        lieSeenMs_ = -1;
        phase_ = Aiming;
      }
      break;
    case LeavingRoundCard:
      if (g.state == StateScorecard) break;
      phase_ = WaitTitle;
      frame(r);
      break;
    case WaitTitle:
      // The title picture over the gradient, the course gone, and the menu.
      if (g.state == StateMenu && g.gameMenu && g.gameMenu->hasParent()) {
        rounds_.back().backAtTitle = g.titleSprite && g.titleSprite->hasParent() &&
                                     !(g.courseView && g.courseView->hasParent());
        if (onRoundEnd) onRoundEnd(roundsStarted_);
        phase_ = OnMenu;
      }
      break;
  }
}

void RoundBot::menuFrame(HeadlessRunner& r) {
  Golf& g = r.game();
  if (g.state != StateMenu || !g.gameMenu || !g.gameMenu->hasParent()) return;
  // The golfer item names the golfer who plays.
  std::string golfer = shown(g.genderMenuItem.get());
  std::string wanted = options_.female ? "Female player" : "Male player";
  if (golfer != wanted) {
    if (phase_ == TogglingGolfer) return;  // the toggle has not shown yet
    send(r, golfer.substr(0, 1));  // the item's key is the first letter it shows
    phase_ = TogglingGolfer;
    return;
  }
  if (roundsStarted_ >= options_.rounds) {
    finished_ = true;
    r.stop();
    return;
  }
  // The records of the latest rounds only: a soak of a hundred rounds must
  // not grow by the bot's own notes.
  if (rounds_.size() >= kRoundsKept) rounds_.erase(rounds_.begin());
  rounds_.emplace_back();
  roundsStarted_++;
  hole_ = BotHole();
  lieSeenMs_ = -1;
  send(r, "N");
  phase_ = Aiming;
}

void RoundBot::planShot(HeadlessRunner& r) {
  Golf& g = r.game();
  int32_t hole = trailingNumber(shown(g.hudHole.get())) - 1;
  int32_t puttRange = shot_aids::kWholePutt;
  int32_t club = clubFromLabel(shown(g.hudClub.get()), puttRange);
  std::string readout = shown(g.hudYards.get());
  int32_t readoutNumber = trailingNumber(readout);
  if (hole < 0 || hole >= Golf::kHoleCount || club < 0 || readoutNumber < 0) {
    fail(r, "cannot read the HUD: \"" + shown(g.hudHole.get()) + "\", \"" + shown(g.hudClub.get()) + "\", \"" +
                readout + "\"");
    return;
  }
  const HoleLayout& layout = holeLayout(hole);
  double bx = g.ballSprite->getWorldX(), bz = g.ballSprite->getWorldZ();
  double px = static_cast<double>(layout.pinX) * 32768, pz = static_cast<double>(layout.pinZ) * 32768;
  double toPin = yardsBetween(bx, bz, px, pz);
  // The game aims at the pin, or from the tee at the hole's first aim
  // point, and shows the distance on through that point to the pin: a
  // readout longer than the straight line to the pin says which.
  double target = toPin;
  if (startsWith(readout, "Yards ") && readoutNumber > static_cast<int32_t>(toPin) + 1) {
    double ax = static_cast<double>(layout.aimX) * 32768, az = static_cast<double>(layout.aimZ) * 32768;
    target = yardsBetween(bx, bz, ax, az);
  }
  club_ = club;
  // A putt is struck to finish a little past the cup, never short of it:
  // one that reaches the cup slowly drops, one that stops short never does,
  // and the meter's frames give the putter's roll only in steps of about
  // half a yard.
  // A full club's shot that would end in water it cannot carry lays up
  // short of it, with the same club at less power.
  shotToX_ = target == toPin ? px : static_cast<double>(layout.aimX) * 32768;
  shotToZ_ = target == toPin ? pz : static_cast<double>(layout.aimZ) * 32768;
  if (club < Golf::kPitchingWedge) {
    double reach = std::min(target, runYards(club, kFullPower));
    double laidUp = layUpYards(*g.course, bx, bz, shotToX_, shotToZ_, reach);
    if (laidUp < reach) target = laidUp;
  }
  targetYards_ = club == Golf::kPutter ? target + kPuttPastYards : target;
  // A putt is stopped where the meter's tick for that point stands, at the
  // range the HUD shows (the game's choice for the distance); beyond the
  // range's reach, by the whole putt's table at full power.
  meterTarget_ = club == Golf::kPutter
                     ? shot_aids::tickPower(club, static_cast<Fixed>(targetYards_ * kWorldPerYard), puttRange)
                     : -1;
  shotFromX_ = bx;
  shotFromZ_ = bz;
  turnsLeft_ = 0;
  if (options_.allowForWind && club != Golf::kPutter) {
    // The arrow shows where the wind blows to, turned to the view in 32
    // steps; the middle of its step is the best guess. Blowing to the right
    // of the aim, it wants the aim turned left by the angle of its push.
    int32_t strength = trailingNumber(shown(g.hudWind.get()));
    double blowsTo = ((g.windArrow->drawnAngle + kArrowStep / 2) & 0x7FFF) * 2 * M_PI / 0x8000;
    double share = std::min(1.0, target / runYards(club, kFullPower));
    double push = kWindPushYards[club] * std::max(strength, 0) * std::sin(blowsTo) * share * share;
    double turn = std::atan2(push, std::max(target, 1.0)) * 0x8000 / (2 * M_PI);
    turnsLeft_ = -static_cast<int32_t>(std::lround(turn / kAimStep));
  }
  char line[128];
  std::snprintf(line, sizeof line, "  stroke %d: %s %.1f yards (%s), %s, %+d turns",
                trailingNumber(shown(g.hudPar.get())), clubName(club)->c_str() + 2, target, readout.c_str(),
                shown(g.hudWind.get()).c_str(), turnsLeft_);
  shotLine_ = line;
  phase_ = Turning;
  frame(r);
}

std::string formatRound(const BotRound& round) {
  std::string out = "| hole | par | strokes | over |\n|---|---|---|---|\n";
  char line[64];
  for (const BotHole& h : round.holes) {
    std::snprintf(line, sizeof line, "| %d | %d | %d | %+d |\n", h.hole, h.par, h.strokes, h.strokes - h.par);
    out += line;
  }
  std::snprintf(line, sizeof line, "| total | %d | %d | %+d |\n", round.par(), round.strokes(),
                round.strokes() - round.par());
  return out + line;
}
