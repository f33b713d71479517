// scoring.cpp -- the end of a hole: the scorecard with the hole judged against par and the round so far, the save, and the way on.
#include "game/course_tables.h"
#include "game/golf.h"

namespace {
constexpr int32_t kLastHole = Golf::kHoleCount - 1;

// The card's title by strokes under par; over par, or four or more under, it is just the score.
Ref<String> titleFor(int32_t underPar) {
  switch (underPar) {
    case 0:
      return String::literal("Par");
    case 1:
      return String::literal("Birdie!");
    case 2:
      return String::literal("Eagle!");
    case 3:
      return String::literal("Double Eagle!");
    default:
      return String::literal("Score");
  }
}

// "<label>-n" under, "<label>+n" level or over.
Ref<String> againstPar(Ref<StringBuffer> line, int32_t overPar) {
  if (overPar < 0) {
    line->append(*String::literal("-"));
    line->append(-overPar);
  } else {
    line->append(*String::literal("+"));
    line->append(overPar);
  }
  return line->toString();
}
}  // namespace

void Golf::finishHole() {
  state = StateScorecard;
  int32_t par = holePar(holeIndex);
  Ref<String> title = holeIndex == kLastHole ? String::literal("Game Over") : titleFor(par - strokes);
  cardTitle->setText(title);
  cardTitle->setPosition((scorecard->getWidth() - cardTitle->getWidth()) >> 1, 0);

  Ref<StringBuffer> holeLine = make<StringBuffer>(*String::literal("Hole "));
  holeLine->append(holeIndex + 1);
  holeLine->append(*String::literal(": "));
  cardHole->setText(againstPar(holeLine, strokes - par));
  cardStrokes->setNumber(strokes);
  roundStrokes += strokes;
  cardScore->setNumber(roundStrokes);

  int32_t parSoFar = 0;
  for (int32_t h = 0; h <= holeIndex; ++h) parSoFar += holePar(h);
  cardRound->setText(againstPar(make<StringBuffer>(*String::literal("Round: ")), roundStrokes - parSoFar));
  keepFinishedHole();

  addCentred(scorecard);
  render();

  // The saved game already points at the next hole; after the last, a new round.
  holeIndex += 1;
  if (holeIndex == kHoleCount) {
    holeIndex = 0;
    roundStrokes = 0;
  }
  saveSettings();
  forgetLie();
  playSound(String::literal("music"));
}

// The arrows do not take the card away; any other key does.
bool Golf::pollContinueKey() {
  int32_t code = nextKey();
  return code != kKeyNone && (code < kKeyLeft || code > kKeyDown);
}

bool Golf::scorecardStep() {
  if (!pollContinueKey()) return false;
  if (scorecard->hasParent() && roundCardDue) {
    // After the last hole's card, the whole round's.
    scorecard->removeFromParent();
    roundCardDue = false;
    showRoundCard();
    return false;
  }
  scorecard->removeFromParent();
  if (roundCard) roundCard->removeFromParent();
  if (mapView) mapView->removeFromParent();
  if (holeIndex == 0) {
    // The round is over: back to the title and the menu.
    state = StateTitle;
    roundsEnded++;
    if (courseView) courseView->removeFromParent();
  } else {
    state = StateHoleStart;
  }
  flushKeys();
  return true;
}
