// saved_game.cpp -- the six-byte saved game: next hole, round strokes and the two options as 16-bit words.
#include "game/golf.h"

namespace {
constexpr int32_t kHoleWord = 0;
constexpr int32_t kRoundWord = 2;
constexpr int32_t kFlagsWord = 4;
}  // namespace

int32_t Golf::settingsWord(int32_t offset) { return settings[offset] | settings[offset + 1] << 8; }

void Golf::setSettingsWord(int32_t offset, int32_t value) {
  settings[offset] = static_cast<uint8_t>(value & 0xFF);
  settings[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

bool Golf::saveSettings() {
  setSettingsWord(kHoleWord, holeIndex);
  setSettingsWord(kRoundWord, roundStrokes);
  setSettingsWord(kFlagsWord, (soundOff ? 1 : 0) + (golferBaseFrame == kFemaleBaseFrame ? 2 : 0));
  return display && display->writeFile(String::literal("tolvane"), settings);
}
