// script_fuzz.cpp -- fuzzes the headless input script's parser, and checks what it accepts is in time order and in range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "session/headless_script.h"
#include "session/shell_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParsedScript parsed = parseScript(std::string(reinterpret_cast<const char*>(data), size));
  if (!parsed.error.empty()) return 0;
  int64_t last = 0;
  for (const ScriptEvent& e : parsed.events) {
    // The runner delivers events in order and hands their sizes to the game as they are.
    if (e.timeMs < last) std::abort();
    last = e.timeMs;
    if (e.kind == ScriptEvent::Resize && (e.x < kMinGameSide || e.y < kMinGameSide)) std::abort();
    if ((e.kind == ScriptEvent::Press || e.kind == ScriptEvent::Release) && e.code == 0) std::abort();
  }
  return 0;
}
