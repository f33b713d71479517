// round_history.cpp -- the rounds kept and the records: updated at each hole and round, and the history file's bytes written and checked.
#include "game/round_history.h"

#include <memory>

namespace {
constexpr uint8_t kMagic[7] = {'T', 'L', 'V', 'H', 'I', 'S', 'T'};
// decode refuses a file with any other value here, and loadHistory then sets that file aside, so
// raising it gives up the rounds already kept unless decode learns to read both.
constexpr uint8_t kFormat = 1;
constexpr uint32_t kNoDayWord = 0xFFFFFFFFu;
// Later than any calendar a player will see (the year 4840): a larger day is damage.
constexpr int32_t kLastDay = 1 << 20;
constexpr uint8_t kFlagFairwayChance = 1;
constexpr uint8_t kFlagFairwayHit = 2;
constexpr uint8_t kFlagGreenInRegulation = 4;
constexpr uint8_t kKnownFlags = kFlagFairwayChance | kFlagFairwayHit | kFlagGreenInRegulation;

// Appends numbers byte by byte, lowest first, so the file is the same whatever the machine's byte
// order. It checks no bounds: the buffer must hold encodedLength() bytes.
class Writer {
 public:
  explicit Writer(uint8_t* out) : out_(out) {}
  void byte(uint32_t v) { out_[at_++] = static_cast<uint8_t>(v & 0xFF); }
  void word(uint32_t v) {
    byte(v);
    byte(v >> 8);
  }
  void quad(uint32_t v) {
    word(v & 0xFFFF);
    word(v >> 16);
  }
  void day(int32_t d) { quad(d == kNoDay ? kNoDayWord : static_cast<uint32_t>(d)); }
  int32_t at() const { return at_; }

 private:
  uint8_t* out_;
  int32_t at_ = 0;
};

// Mirrors Writer and checks no bounds either; decode proves the exact length before it reads any
// records.
class Reader {
 public:
  explicit Reader(const uint8_t* in) : in_(in) {}
  uint32_t byte() { return in_[at_++]; }
  uint32_t word() {
    uint32_t lo = byte();
    // The low byte is taken in its own statement because C++ does not fix the order in which the
    // two sides of | are evaluated.
    return lo | byte() << 8;
  }
  uint32_t quad() {
    uint32_t lo = word();
    return lo | word() << 16;
  }
  // False for a day no calendar gives.
  bool day(int32_t* d) {
    uint32_t v = quad();
    // Tested before the range, since this marker lies far above kLastDay and would otherwise be
    // refused as damage.
    if (v == kNoDayWord) {
      *d = kNoDay;
      return true;
    }
    if (v > static_cast<uint32_t>(kLastDay)) return false;
    *d = static_cast<int32_t>(v);
    return true;
  }
  int32_t at() const { return at_; }

 private:
  const uint8_t* in_;
  int32_t at_ = 0;
};

void writeBest(Writer& w, const BestScore& b) {
  w.word(static_cast<uint32_t>(b.strokes));
  w.day(b.day);
}

// The limit here is that of a whole round, 999 * 18 = 17982 strokes; decode holds the single holes
// to 999 itself.
bool readBest(Reader& r, BestScore* b) {
  b->strokes = static_cast<int32_t>(r.word());
  if (!r.day(&b->day)) return false;
  // A best score has its strokes; none has no day either.
  return b->strokes <= RoundHistory::kMaxHoleStrokes * kRoundHoles && (b->strokes > 0 || b->day == kNoDay);
}

// Takes 4 + 18 * 9 = 166 bytes, which must stay equal to kRoundBytes; the field order must match
// readRound.
void writeRound(Writer& w, const RoundRecord& round) {
  w.day(round.day);
  for (const HoleScore& h : round.holes) {
    w.word(static_cast<uint32_t>(h.strokes));
    w.word(static_cast<uint32_t>(h.putts));
    w.word(static_cast<uint32_t>(h.penalties));
    w.word(static_cast<uint32_t>(h.driveYards));
    w.byte((h.fairwayChance ? kFlagFairwayChance : 0) | (h.fairwayHit ? kFlagFairwayHit : 0) |
           (h.greenInRegulation ? kFlagGreenInRegulation : 0));
  }
}

// Every hole as the game could have played it: putts and penalties are
// strokes, a hit fairway had its chance, an unplayed hole holds nothing.
bool readRound(Reader& r, RoundRecord* round) {
  if (!r.day(&round->day)) return false;
  for (HoleScore& h : round->holes) {
    h.strokes = static_cast<int32_t>(r.word());
    h.putts = static_cast<int32_t>(r.word());
    h.penalties = static_cast<int32_t>(r.word());
    h.driveYards = static_cast<int32_t>(r.word());
    uint32_t flags = r.byte();
    h.fairwayChance = (flags & kFlagFairwayChance) != 0;
    h.fairwayHit = (flags & kFlagFairwayHit) != 0;
    h.greenInRegulation = (flags & kFlagGreenInRegulation) != 0;
    if (flags & ~static_cast<uint32_t>(kKnownFlags)) return false;
    // For an unplayed hole this also forces putts and penalties to 0, so the last check needs to
    // look only at the flags and the drive.
    if (h.strokes > RoundHistory::kMaxHoleStrokes || h.putts + h.penalties > h.strokes) return false;
    if (h.fairwayHit && !h.fairwayChance) return false;
    if (h.strokes == 0 && (flags != 0 || h.driveYards != 0)) return false;
  }
  return true;
}
}  // namespace

uint32_t historyCrc(const uint8_t* bytes, int32_t length) {
  uint32_t crc = 0xFFFFFFFFu;
  for (int32_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    // The subtraction gives a mask of all ones when the lowest bit is set and zero when it is not,
    // so the polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void RoundHistory::clear() { *this = RoundHistory(); }

int32_t RoundHistory::finishHole(int32_t hole, int32_t roundStrokesBefore, const HoleScore& score, int32_t day) {
  if (hole < 0 || hole >= kRoundHoles) return 0;
  HoleScore kept = score;
  // A score over the limit becomes an unknown hole: it sets no record, and the round can no longer
  // be complete.
  if (kept.strokes > kMaxHoleStrokes) kept = HoleScore();
  // The holes before must be this round's: known, and adding up to the
  // saved game's count. Anything else (a new round, a save the history
  // never saw) leaves them unknown.
  int32_t before = 0;
  bool known = true;
  for (int32_t h = 0; h < hole; ++h) {
    before += current.holes[h].strokes;
    known = known && current.holes[h].strokes > 0;
  }
  // With holes of 4 and 5 strokes kept, hole index 2 needs roundStrokesBefore to be 9; at 10 both
  // are forgotten, though the new hole is still taken.
  if (hole == 0 || !known || before != roundStrokesBefore) {
    for (int32_t h = 0; h < hole; ++h) current.holes[h] = HoleScore();
  }
  // Later holes can only be left over from an earlier round or a replay, so they go too.
  for (int32_t h = hole; h < kRoundHoles; ++h) current.holes[h] = HoleScore();
  current.holes[hole] = kept;
  current.day = day;

  BestScore& best = bestHole[hole];
  int32_t previous = best.strokes;
  // Only a lower score replaces the record, so a tie keeps the earlier day.
  if (kept.strokes > 0 && (best.strokes == 0 || kept.strokes < best.strokes)) {
    best.strokes = kept.strokes;
    best.day = day;
  }
  return previous;
}

bool RoundHistory::finishRound(int32_t day) {
  current.day = day;
  // With 3 rounds kept, all 3 move down and the count becomes 4; with 50, only 49 move, the oldest
  // is overwritten and the count stays 50.
  int32_t keep = roundCount < kRoundsKept ? roundCount : kRoundsKept - 1;
  // Runs from the far end so that each round is copied before its place is overwritten.
  for (int32_t i = keep; i > 0; --i) rounds[i] = rounds[i - 1];
  rounds[0] = current;
  roundCount = keep + 1;
  bool newBest = false;
  // An incomplete round sums only its known holes, so its low total must not count as a best.
  if (current.complete() && (bestRound.strokes == 0 || current.strokes() < bestRound.strokes)) {
    bestRound.strokes = current.strokes();
    bestRound.day = day;
    newBest = true;
  }
  current = RoundRecord();
  return newBest;
}

int32_t RoundHistory::encodedLength() const { return kFixedBytes + roundCount * kRoundBytes + kCrcBytes; }

void RoundHistory::encode(uint8_t* out) const {
  Writer w(out);
  for (uint8_t m : kMagic) w.byte(m);
  w.byte(kFormat);
  w.byte(static_cast<uint32_t>(roundCount));
  writeBest(w, bestRound);
  for (const BestScore& b : bestHole) writeBest(w, b);
  writeRound(w, current);
  for (int32_t i = 0; i < roundCount; ++i) writeRound(w, rounds[i]);
  // w.at() is evaluated before quad writes anything, so the sum covers exactly the bytes ahead of
  // it.
  w.quad(historyCrc(out, w.at()));
}

// The checks build on each other: the minimum length makes the header and count readable, the
// count fixes the exact length, and the check sum comes before any record is parsed.
bool RoundHistory::decode(const uint8_t* bytes, int32_t length, const char** why) {
  if (length < kFixedBytes + kCrcBytes) {
    *why = "shorter than a history";
    return false;
  }
  for (int32_t i = 0; i < kHeaderBytes - 1; ++i) {
    if (bytes[i] != kMagic[i]) {
      *why = "not a history file";
      return false;
    }
  }
  if (bytes[kHeaderBytes - 1] != kFormat) {
    *why = "a history format this game does not know";
    return false;
  }
  int32_t count = bytes[kHeaderBytes];
  // Two rounds, for example, need 289 + 2 * 166 + 4 = 625 bytes exactly. This is what keeps Reader
  // inside the buffer.
  if (count > kRoundsKept || length != kFixedBytes + count * kRoundBytes + kCrcBytes) {
    *why = "its length does not match its count of rounds";
    return false;
  }
  Reader crc(bytes + length - kCrcBytes);
  if (crc.quad() != historyCrc(bytes, length - kCrcBytes)) {
    *why = "its check sum does not match";
    return false;
  }
  // Read into a copy: a record out of range leaves the history as it was.
  std::unique_ptr<RoundHistory> read = std::make_unique<RoundHistory>();
  Reader r(bytes + kHeaderBytes + 1);
  read->roundCount = count;
  bool ok = readBest(r, &read->bestRound);
  // Once ok is false the short circuit stops all further reading, here and in the lines below.
  for (BestScore& b : read->bestHole) ok = ok && readBest(r, &b) && b.strokes <= kMaxHoleStrokes;
  ok = ok && readRound(r, &read->current);
  for (int32_t i = 0; ok && i < count; ++i) ok = readRound(r, &read->rounds[i]);
  if (ok) {
    *this = *read;
  } else {
    *why = "a score out of range";
  }
  return ok;
}
