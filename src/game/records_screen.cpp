// records_screen.cpp -- the Records screen: the best round, the best score on each hole and the last rounds with their cards, paged by keys and the stylus.
#include "game/course_tables.h"
#include "game/golf.h"
#include "game/round_replays.h"

namespace {
// The text is never wider than this, however wide the screen (as the help).
constexpr int32_t kRecordsWidth = 232;
constexpr int32_t kNineHoles = 9;
// Opaque, a darker teal than the panels: the screen is read at length, and
// the title picture must not show through its lines.
constexpr int32_t kRecordsColour = static_cast<int32_t>(0xFF004848);
// The chosen round's line, over the page's foot.
constexpr int32_t kWatchColour = static_cast<int32_t>(0xFF000000);

void appendDate(StringBuffer& text, int32_t day) {
  if (day == kNoDay) {
    text.append(*String::literal("no date"));
    return;
  }
  int32_t y = 0, m = 0, d = 0;
  civilDate(day, &y, &m, &d);
  text.append(y);
  text.append(*String::literal(m < 10 ? "-0" : "-"));
  text.append(m);
  text.append(*String::literal(d < 10 ? "-0" : "-"));
  text.append(d);
}

void appendAgainstPar(StringBuffer& text, int32_t overPar) {
  text.append(*String::literal(overPar < 0 ? " (-" : " (+"));
  text.append(overPar < 0 ? -overPar : overPar);
  text.append(*String::literal(")"));
}

int32_t coursePar() {
  int32_t par = 0;
  for (int32_t h = 0; h < kRoundHoles; ++h) par += holePar(h);
  return par;
}

// One round: its date and score, its card by nines, its statistics.
void appendRound(StringBuffer& text, const RoundRecord& round) {
  appendDate(text, round.day);
  text.append(*String::literal(round.complete() ? ": " : ": holes known "));
  text.append(round.strokes());
  appendAgainstPar(text, round.overPar());
  for (int32_t half = 0; half < 2; ++half) {
    text.append(*String::literal(half == 0 ? "\n 1-9:" : "\n 10-18:"));
    for (int32_t i = 0; i < kNineHoles; ++i) {
      int32_t strokes = round.holes[half * kNineHoles + i].strokes;
      text.append(*String::literal(" "));
      if (strokes > 0) {
        text.append(strokes);
      } else {
        text.append(*String::literal("-"));
      }
    }
  }
  RoundStats s = round.stats();
  text.append(*String::literal("\n Fairways "));
  text.append(s.fairwaysHit);
  text.append(*String::literal("/"));
  text.append(s.fairwayChances);
  text.append(*String::literal(", greens "));
  text.append(s.greensInRegulation);
  text.append(*String::literal("/"));
  text.append(s.holesPlayed);
  text.append(*String::literal(", putts "));
  text.append(s.putts);
  text.append(*String::literal(", penalties "));
  text.append(s.penalties);
  text.append(*String::literal(", longest drive "));
  text.append(s.longestDrive);
  text.append(*String::literal(" yards\n"));
}
}  // namespace

void Golf::showRecords() {
  gameMenu->removeFromParent();
  Ref<StringBuffer> text = make<StringBuffer>(*String::literal("Records\n\nBest round: "));
  if (history.bestRound.strokes > 0) {
    text->append(history.bestRound.strokes);
    appendAgainstPar(*text, history.bestRound.strokes - coursePar());
    text->append(*String::literal(", "));
    appendDate(*text, history.bestRound.day);
  } else {
    text->append(*String::literal("none yet"));
  }
  text->append(*String::literal("\n\nBest on each hole\n"));
  for (int32_t h = 0; h < kRoundHoles; ++h) {
    const BestScore& best = history.bestHole[h];
    text->append(*String::literal("Hole "));
    text->append(h + 1);
    text->append(*String::literal(" (par "));
    text->append(holePar(h));
    text->append(*String::literal("): "));
    if (best.strokes > 0) {
      text->append(best.strokes);
      text->append(*String::literal(", "));
      appendDate(*text, best.day);
    } else {
      text->append(*String::literal("-"));
    }
    text->append(*String::literal("\n"));
  }
  text->append(*String::literal("\nLast rounds (right, action: watch)\n"));
  if (history.roundCount == 0) text->append(*String::literal("None yet: finish a round\n"));
  for (int32_t i = 0; i < history.roundCount; ++i) appendRound(*text, history.rounds[i]);

  int32_t w = width < kRecordsWidth ? width : kRecordsWidth;
  Ref<Vtext> records = make<Vtext>(String::literal(""));
  records->setColour(kRecordsColour);
  records->setSize(w, 0);
  records->setWrappedText(text);
  int32_t page = showPagedText(*records, w);
  // Right and left choose one of the rounds whose replays are kept, the
  // action key plays it; left past the newest chooses none again.
  int32_t watchable = history.roundCount < kRoundReplaysKept ? history.roundCount : kRoundReplaysKept;
  int32_t chosen = -1;
  Ref<Vtext> watchLine = make<Vtext>(String::literal(""));
  watchLine->setColour(kWatchColour);
  // Holds the game thread; a resize ends it, and the menu comes back at the new size.
  while (isRunning() && !applyPendingSize()) {
    int32_t code = nextKey();
    bool up = code == kKeyUp || code == kKeypadUp;
    bool down = code == kKeyDown || code == kKeypadDown;
    bool right = code == kKeyRight || code == kKeypadRight;
    bool left = code == kKeyLeft || code == kKeypadLeft;
    if ((right && chosen + 1 < watchable) || (left && chosen >= 0)) {
      chosen += right ? 1 : -1;
      watchLine->removeFromParent();
      if (chosen >= 0) {
        Ref<StringBuffer> line = make<StringBuffer>(*String::literal("Watch "));
        line->append(chosen + 1);
        line->append(*String::literal(": "));
        const RoundRecord& round = history.rounds[chosen];
        appendDate(*line, round.day);
        line->append(*String::literal(", "));
        line->append(round.strokes());
        // The keys of the playback, which shows nothing but the round.
        line->append(*String::literal("\nThen 1, 2, 8, 0: speed; 6: next shot; Back: stop"));
        watchLine->setSize(w, 0);
        watchLine->setWrappedText(line);
        // The whole width, so that no line of the page beneath shows beside it.
        watchLine->setSize(w, watchLine->getHeight());
        appendChild(watchLine);
        watchLine->setPositionFixed((width - w) << 14, (height - watchLine->getHeight()) << kFixedShift);
      }
      render();
      waitFrame(kFramePeriodMs);
      continue;
    }
    if (right || left) {
      waitFrame(kFramePeriodMs);
      continue;
    }
    if (code == kKeyAction) {
      // A tap pages: the top third up, the bottom third down; the middle,
      // or the action key itself, closes the screen.
      int32_t sy = stylusY.load(std::memory_order_relaxed);
      bool tapped = sy != 0 || stylusX.load(std::memory_order_relaxed) != 0;
      stylusX.store(0, std::memory_order_relaxed);
      stylusY.store(0, std::memory_order_relaxed);
      up = tapped && sy < height / 3;
      down = tapped && sy >= height - height / 3;
      if (!up && !down && !tapped && chosen >= 0 && watchRound) {
        if (!watchRound(history.rounds[chosen])) {
          // A round from before replays were kept, or one whose file is gone.
          watchLine->setSize(w, 0);
          watchLine->setWrappedText(make<StringBuffer>(*String::literal("No replay of this round is kept")));
          watchLine->setSize(w, watchLine->getHeight());
          watchLine->setPositionFixed((width - w) << 14, (height - watchLine->getHeight()) << kFixedShift);
        }
        render();
        waitFrame(kFramePeriodMs);
        continue;
      }
      if (!up && !down) break;
    }
    if (up || down) {
      turnPage(*records, page, up);
    } else if (code == kKeyNone) {
      wipeTopToBottom();  // draws only when a page turned
    } else {
      break;
    }
    waitFrame(kFramePeriodMs);
  }
  watchLine->removeFromParent();
  records->removeFromParent();
}
