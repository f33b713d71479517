// round_card.cpp -- the rounds kept: the history file read and written, each hole taken into the round and the records, "Best here" and the whole round's card.
#include "game/course_tables.h"
#include "game/golf.h"
#include "runtime/console.h"
#include "runtime/integers.h"

namespace {
constexpr const char* kHistoryName = "tolvane-history";
// A damaged history is renamed to the first of these names that is free.
constexpr const char* kAsideNames[] = {
    "tolvane-history.damaged",   "tolvane-history.damaged-2", "tolvane-history.damaged-3",
    "tolvane-history.damaged-4", "tolvane-history.damaged-5", "tolvane-history.damaged-6",
    "tolvane-history.damaged-7", "tolvane-history.damaged-8", "tolvane-history.damaged-9"};
constexpr int32_t kLastHole = Golf::kHoleCount - 1;
constexpr int32_t kNineHoles = 9;
// The card's columns: at most this many pixels between two numbers, fewer
// (down to one) where the screen is narrow.
constexpr int32_t kWidestColumnGap = 8;
// Blank pixels between the card's blocks.
constexpr int32_t kBlockGap = 3;

// "+n" level or over, "-n" under.
void appendAgainstPar(StringBuffer& line, int32_t overPar) {
  line.append(*String::literal(overPar < 0 ? "-" : "+"));
  line.append(overPar < 0 ? -overPar : overPar);
}

// A text at (x, y) of the panel, its right edge at x when alignRight.
Ref<Vtext> addCell(Vsprite& panel, Ref<String> text, int32_t x, int32_t y, bool alignRight) {
  Ref<Vtext> cell = make<Vtext>(text);
  cell->setPosition(alignRight ? x - cell->getWidth() : x, y);
  panel.appendChild(cell);
  return cell;
}

Ref<String> numberText(int32_t n) {
  Ref<StringBuffer> b = make<StringBuffer>(*String::literal(""));
  b->append(n);
  return b->toString();
}

int32_t textWidth(Vfont* font, const char* text) { return font ? font->stringWidth(String::literal(text)) : 0; }
}  // namespace

void Golf::loadHistory() {
  history.clear();
  historyBlocked = false;
  if (!display) return;
  // One byte more than the longest history tells a longer file from a whole one.
  ByteArray bytes(RoundHistory::kMaxBytes + 1);
  int32_t length = display->readFileUpTo(String::literal(kHistoryName), bytes);
  if (length < 0) return;  // none yet: the first round makes it
  const char* why = "longer than a history";
  if (length <= RoundHistory::kMaxBytes && history.decode(bytes.data, length, &why)) return;

  // Damaged: never lost, never read again. It goes aside under a free name,
  // and the next hole starts a new history in its place.
  Ref<StringBuffer> line = make<StringBuffer>(*String::literal("The round history "));
  line->append(*String::literal(kHistoryName));
  line->append(*String::literal(" is damaged ("));
  line->append(*String::literal(why));
  const char* keptAs = nullptr;
  for (const char* aside : kAsideNames) {
    if (display->renameFile(String::literal(kHistoryName), String::literal(aside))) {
      keptAs = aside;
      break;
    }
  }
  if (keptAs) {
    line->append(*String::literal("): kept as "));
    line->append(*String::literal(keptAs));
    line->append(*String::literal(", a new one started"));
  } else {
    historyBlocked = true;
    line->append(*String::literal("): it could not be kept aside, so no rounds are kept"));
  }
  printLine(line->toString());
}

bool Golf::saveHistory() {
  if (!display || historyBlocked) return false;
  ByteArray bytes(history.encodedLength());
  history.encode(bytes.data);
  return display->writeFile(String::literal(kHistoryName), bytes);
}

void Golf::buildRoundPanels() {
  // "Best here" goes below the scorecard's lines, which keep their places.
  scorecardHeight = scorecard->getHeight();
  cardBest = make<Vtext>(String::literal("Best here: "));
  cardBest->reserveDigits(3);
  cardBest->setPosition(Vsprite::stackMargin, scorecardHeight);
  int32_t w = cardBest->getWidth() + 2 * Vsprite::stackMargin;
  if (w > scorecard->getWidth()) scorecard->setSize(w, scorecardHeight);
}

void Golf::keepFinishedHole() {
  int32_t day = display ? display->currentDay() : kNoDay;
  int32_t par = holePar(holeIndex);
  Fixed pinX = pinSprite ? pinSprite->getWorldX() : 0;
  Fixed pinZ = pinSprite ? pinSprite->getWorldZ() : 0;
  HoleScore score = holeTally.holed(par, strokes, pinX, pinZ);
  holeTally = HoleTally();
  // finishHole has counted the hole into roundStrokes already.
  int32_t best = history.finishHole(holeIndex, roundStrokes - strokes, score, day);

  cardBest->removeFromParent();
  scorecard->setSize(scorecard->getWidth(), scorecardHeight);
  if (best > 0) {
    cardBest->setNumber(best);
    scorecard->appendChild(cardBest);
    scorecard->setSize(scorecard->getWidth(), scorecardHeight + cardBest->getHeight());
  }

  roundCardDue = holeIndex == kLastHole;
  if (roundCardDue) {
    int32_t bestBefore = history.bestRound.strokes;
    bool newBest = history.finishRound(day);
    // The first round of all is a best only of itself: the card says so
    // once there was a round to beat.
    buildRoundCard(newBest && bestBefore > 0);
  }
  saveHistory();
}

void Golf::buildRoundCard(bool bestRound) {
  const RoundRecord& round = history.rounds[0];
  Ref<Vfont> font = Vtext::getDefaultFont();
  Vfont* f = font.get();
  int32_t lineHeight = f ? f->getLineHeight() : 0;
  int32_t m = Vsprite::stackMargin;
  // Two nines side by side, each three columns (hole, par, strokes) with
  // the numbers right-aligned under their heads, the nine's sums below:
  // "Out" for holes 1-9, "In" for 10-18.
  int32_t holeColumn = maxOf(textWidth(f, "Hole"), textWidth(f, "Out"));
  int32_t parColumn = maxOf(textWidth(f, "Par"), textWidth(f, "000"));
  int32_t scoreColumn = maxOf(textWidth(f, "Score"), textWidth(f, "000"));
  int32_t nineWidth = holeColumn + parColumn + scoreColumn;
  // The widest gaps that fit the screen: between columns, and three of them between the nines.
  int32_t gap = kWidestColumnGap;
  while (gap > 1 && 2 * m + 2 * nineWidth + 7 * gap > width) --gap;
  int32_t cardWidth = 2 * m + 2 * nineWidth + 7 * gap;

  roundCard = make<Vsprite>();
  roundCard->setColour(kPanelColour);
  roundCard->setSize(cardWidth, 0);
  roundCard->addStackedCentred(make<Vtext>(String::literal(bestRound ? "Best round" : "Round")));
  int32_t top = roundCard->getHeight() + kBlockGap;
  for (int32_t half = 0; half < 2; ++half) {
    int32_t x = m + half * (nineWidth + 5 * gap);
    int32_t holeRight = x + holeColumn;
    int32_t parRight = holeRight + gap + parColumn;
    int32_t scoreRight = parRight + gap + scoreColumn;
    addCell(*roundCard, String::literal("Hole"), holeRight, top, true);
    addCell(*roundCard, String::literal("Par"), parRight, top, true);
    addCell(*roundCard, String::literal("Score"), scoreRight, top, true);
    int32_t parSum = 0;
    int32_t strokeSum = 0;
    bool allKnown = true;
    for (int32_t i = 0; i < kNineHoles; ++i) {
      int32_t h = half * kNineHoles + i;
      int32_t y = top + (i + 1) * lineHeight;
      const HoleScore& hs = round.holes[h];
      addCell(*roundCard, numberText(h + 1), holeRight, y, true);
      addCell(*roundCard, numberText(holePar(h)), parRight, y, true);
      addCell(*roundCard, hs.strokes > 0 ? numberText(hs.strokes) : String::literal("-"), scoreRight, y, true);
      parSum += holePar(h);
      strokeSum += hs.strokes;
      allKnown = allKnown && hs.strokes > 0;
    }
    int32_t y = top + (kNineHoles + 1) * lineHeight + 1;
    addCell(*roundCard, String::literal(half == 0 ? "Out" : "In"), holeRight, y, true);
    addCell(*roundCard, numberText(parSum), parRight, y, true);
    addCell(*roundCard, allKnown ? numberText(strokeSum) : String::literal("-"), scoreRight, y, true);
  }
  roundCard->setSize(cardWidth, top + (kNineHoles + 2) * lineHeight + 1 + kBlockGap);

  RoundStats s = round.stats();
  Ref<StringBuffer> total = make<StringBuffer>(*String::literal(round.complete() ? "Total: " : "Holes known: "));
  total->append(round.strokes());
  total->append(*String::literal(", "));
  appendAgainstPar(*total, round.overPar());
  roundCard->addStacked(make<Vtext>(total->toString()));

  Ref<StringBuffer> line = make<StringBuffer>(*String::literal("Fairways: "));
  line->append(s.fairwaysHit);
  line->append(*String::literal("/"));
  line->append(s.fairwayChances);
  line->append(*String::literal("  Greens: "));
  line->append(s.greensInRegulation);
  line->append(*String::literal("/"));
  line->append(s.holesPlayed);
  roundCard->addStacked(make<Vtext>(line->toString()));
  line = make<StringBuffer>(*String::literal("Putts: "));
  line->append(s.putts);
  line->append(*String::literal("  Penalties: "));
  line->append(s.penalties);
  roundCard->addStacked(make<Vtext>(line->toString()));
  line = make<StringBuffer>(*String::literal("Longest drive: "));
  line->append(s.longestDrive);
  line->append(*String::literal(" yards"));
  roundCard->addStacked(make<Vtext>(line->toString()));
}

void Golf::showRoundCard() {
  addCentred(roundCard);
  // A card wider or taller than a very small screen shows from its top-left corner.
  int32_t x = roundCard->getX() >> kFixedShift;
  int32_t y = roundCard->getY() >> kFixedShift;
  if (x < 0 || y < 0) roundCard->setPosition(maxOf(x, 0), maxOf(y, 0));
}
