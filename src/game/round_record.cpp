// round_record.cpp -- a round's holes and statistics, the tally of the hole in play, and the calendar date of a day number.
#include "game/round_record.h"

#include "game/course_tables.h"

namespace {
// Surface kinds the statistics look at (the course loader's numbering).
constexpr int32_t kFairwayKind = 2;
constexpr int32_t kGreenKind = 4;
// A par 4 or 5 has a fairway to drive to; a par 3's tee shot goes at the green.
constexpr int32_t kFirstParWithFairway = 4;
// Regulation: the green in par minus two strokes, which leaves two putts.
constexpr int32_t kRegulationPutts = 2;

int32_t yardsBetween(Fixed ax, Fixed az, Fixed bx, Fixed bz) {
  int64_t dx = static_cast<int64_t>(ax) - bx;
  int64_t dz = static_cast<int64_t>(az) - bz;
  return fixedSqrt((dx * dx + dz * dz) >> kFixedShift) / kWorldUnitsPerYard;
}
}  // namespace

bool RoundRecord::complete() const {
  for (const HoleScore& h : holes) {
    if (h.strokes <= 0) return false;
  }
  return true;
}

int32_t RoundRecord::strokes() const {
  int32_t sum = 0;
  for (const HoleScore& h : holes) sum += h.strokes;
  return sum;
}

int32_t RoundRecord::overPar() const {
  int32_t over = 0;
  for (int32_t i = 0; i < kRoundHoles; ++i) {
    if (holes[i].strokes > 0) over += holes[i].strokes - holePar(i);
  }
  return over;
}

RoundStats RoundRecord::stats() const {
  RoundStats s;
  for (const HoleScore& h : holes) {
    if (h.strokes <= 0) continue;
    s.holesPlayed += 1;
    s.fairwayChances += h.fairwayChance ? 1 : 0;
    s.fairwaysHit += h.fairwayHit ? 1 : 0;
    s.greensInRegulation += h.greenInRegulation ? 1 : 0;
    s.putts += h.putts;
    s.penalties += h.penalties;
    if (h.driveYards > s.longestDrive) s.longestDrive = h.driveYards;
  }
  return s;
}

void HoleTally::strike(int32_t par, int32_t strokesBefore, int32_t lieSurface, Fixed x, Fixed z) {
  if (strokesBefore == 0) {
    // The tee: a new hole (a resumed hole starts again here too).
    *this = HoleTally();
    teeShotOpen_ = par >= kFirstParWithFairway;
    teeX_ = x;
    teeZ_ = z;
  } else if (teeShotOpen_) {
    // The second stroke: the tee shot lies where it came to rest, unless a
    // penalty stroke came between (water, out of bounds), which it did not
    // find the fairway with and whose drive does not count.
    bool noPenalty = strokesBefore == strikes_;
    teeShotEnded(noPenalty && lieSurface == kFairwayKind, noPenalty ? x : teeX_, noPenalty ? z : teeZ_);
  }
  if (lieSurface == kGreenKind) {
    putts_ += 1;
    if (strokesBefore <= par - kRegulationPutts) greenInRegulation_ = true;
  }
  strikes_ += 1;
}

void HoleTally::teeShotEnded(bool onFairway, Fixed x, Fixed z) {
  teeShotOpen_ = false;
  fairwayHit_ = onFairway;
  driveYards_ = yardsBetween(teeX_, teeZ_, x, z);
}

HoleScore HoleTally::holed(int32_t par, int32_t strokes, Fixed pinX, Fixed pinZ) const {
  HoleScore h;
  h.strokes = strokes;
  h.putts = putts_;
  h.penalties = strokes - strikes_ > 0 ? strokes - strikes_ : 0;
  h.fairwayChance = par >= kFirstParWithFairway;
  h.fairwayHit = fairwayHit_;
  h.driveYards = driveYards_;
  h.greenInRegulation = greenInRegulation_ || strokes <= par - kRegulationPutts;
  if (teeShotOpen_ && strikes_ == 1 && strokes == 1) {
    // Holed from the tee of a par 4 or 5: past every fairway, and the
    // longest drive there is, to the cup.
    h.fairwayHit = true;
    h.driveYards = yardsBetween(teeX_, teeZ_, pinX, pinZ);
  }
  return h;
}

void civilDate(int32_t day, int32_t* year, int32_t* month, int32_t* dayOfMonth) {
  // Days are counted in 400-year eras from 1 March 0000, so that the leap
  // day falls at the end of each counted year.
  int64_t z = static_cast<int64_t>(day) + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  int64_t d = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  int64_t m = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  int64_t y = yearOfEra + era * 400 + (m <= 2 ? 1 : 0);
  *year = static_cast<int32_t>(y);
  *month = static_cast<int32_t>(m);
  *dayOfMonth = static_cast<int32_t>(d);
}
