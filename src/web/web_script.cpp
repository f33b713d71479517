// web_script.cpp -- reading a headless script in the page and delivering its events to the game.
#include "web/web_script.h"

#include <cstdio>

#include "game/golf.h"
#include "web/web_keys.h"

namespace {

// Typed text as the headless runner types it: a digit is a key of its own
// (down, then up); any other character is pressed and released at once as
// its code point's low 8 bits, taken as a signed 8-bit value. Enter and
// Escape come as their key events, never as text.
void typeText(Golf& game, const std::string& text) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text.c_str());
  while (*s) {
    unsigned char lead = *s;
    int length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    uint32_t value = length == 1 ? lead : length == 2 ? (lead & 0x1f) : length == 3 ? (lead & 0x0f) : (lead & 0x07);
    int taken = 1;
    for (; taken < length && (s[taken] & 0xc0) == 0x80; taken++) value = (value << 6) | (s[taken] & 0x3f);
    if (taken < length) value = lead;  // a broken sequence: the lead byte alone
    s += taken;
    if (value == '\r' || value == 27) continue;
    int32_t code = static_cast<int8_t>(value & 0xff);
    game.keyPressed(code);
    game.keyReleased(code);
  }
}

}  // namespace

bool WebScript::load(const std::string& path, std::string* error) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    *error = "cannot read the script " + path;
    return false;
  }
  std::string text;
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, n);
  std::fclose(in);
  return parse(text, error);
}

bool WebScript::parse(const std::string& text, std::string* error) {
  ParsedScript parsed = parseScript(text);
  if (!parsed.error.empty()) {
    *error = parsed.error;
    return false;
  }
  events_ = std::move(parsed.events);
  next_ = 0;
  return true;
}

void WebScript::deliver(Golf& game, int64_t nowMs) {
  while (next_ < events_.size() && events_[next_].timeMs <= nowMs && !game.isStopped()) {
    const ScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case ScriptEvent::Press: game.keyPressed(e.code); break;
      case ScriptEvent::Release: game.keyReleased(e.code); break;
      case ScriptEvent::Type: typeText(game, e.text); break;
      case ScriptEvent::Tap:
        game.stylusX.store(e.x);
        game.stylusY.store(e.y);
        game.keyPressed(kKeyAction);
        game.keyReleased(kKeyAction);
        break;
      case ScriptEvent::Resize: game.setSize(e.x, e.y); break;
      case ScriptEvent::Screenshot: break;
      case ScriptEvent::Quit: game.stop(); break;
    }
  }
}
