// web_page.cpp -- the JavaScript ends of the page's services, called from the game.
#include "web/web_page.h"

#include <emscripten.h>

#include <cstdlib>

// The functions of window.tolvanePage are page.js's.
EM_JS(void, jsPresent, (const uint8_t* rgba, int width, int height, int left, int top, int right, int bottom,
                        int step, int ratio), {
  tolvanePage.present(rgba, width, height, left, top, right, bottom, step, ratio);
});
// UTF8ToString makes a JavaScript string of its own, so the page may keep the name after the C
// buffer behind it has gone.
EM_JS(int, jsPlaySound, (const char* name), { return tolvanePage.playSound(UTF8ToString(name)) ? 1 : 0; });
EM_JS(void, jsPersistSaves, (), { tolvanePage.persistSaves(); });
EM_JS(void, jsEnded, (const char* message), { tolvanePage.ended(UTF8ToString(message)); });
EM_JS(void, jsRoundKept, (const char* path), { tolvanePage.roundKept(UTF8ToString(path)); });
// Returns a new buffer on the C heap, which the caller must free, or 0 when the page's option is
// null. lengthBytesUTF8 leaves out the terminating zero, hence the extra byte: "3" takes 2 bytes,
// and an empty value still gets a buffer of 1, which keeps it apart from an absent one.
EM_JS(char*, jsOption, (const char* name), {
  var value = tolvanePage.option(UTF8ToString(name));
  if (value === null) return 0;
  var size = lengthBytesUTF8(value) + 1;
  var text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});
EM_JS(int, jsRoomWidth, (), { return tolvanePage.room.width(); });
EM_JS(int, jsRoomHeight, (), { return tolvanePage.room.height(); });
EM_JS(int, jsDeviceRatioTimes100, (), { return tolvanePage.room.ratioTimes100(); });
EM_JS(int, jsTouchScreenShortSide, (), { return tolvanePage.room.touchScreenShortSide(); });
EM_JS(void, jsNote, (const char* line), { tolvanePage.note(UTF8ToString(line)); });

namespace webPage {

namespace {

// An option of the address: null when absent, "" when given without a value.
bool option(const char* name, std::string* value) {
  char* text = jsOption(name);
  if (!text) return false;
  // A null value asks only whether the option is there. The string takes its own copy, so the
  // buffer can be freed on either path.
  if (value) *value = text;
  std::free(text);
  return true;
}

}  // namespace

std::string option(const char* name) {
  std::string value;
  return option(name, &value) ? value : std::string();
}

void present(const uint8_t* rgba, int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
             int32_t bottom, int32_t step, int32_t deviceRatioTimes100) {
  // The pixels cross as an address in the module's memory, not as a copy.
  jsPresent(rgba, width, height, left, top, right, bottom, step, deviceRatioTimes100);
}

bool playSound(const char* name) { return jsPlaySound(name) != 0; }
void persistSaves() { jsPersistSaves(); }
void ended(const char* message) { jsEnded(message); }

void roundKept(const char* path) { jsRoundKept(path); }

std::string device() {
  std::string value;
  return option("device", &value) ? value : std::string();
}

std::string replayFile() {
  std::string value;
  return option("replayFile", &value) ? value : std::string();
}

// Presence alone counts, so a value of "0" turns it on too.
bool bench() { return option("bench", nullptr); }
bool fastReplay() { return option("fast", nullptr); }

int32_t forcedScale() {
  std::string value;
  if (!option("scale", &value)) return 0;
  // atoi reads leading digits and gives 0 for text without any: "4" and "4x" give 4, while "9",
  // "-1" and "big" all end as 0, the same as no option.
  int32_t scale = std::atoi(value.c_str());
  return scale >= 1 && scale <= 8 ? scale : 0;
}

int32_t roomWidth() { return jsRoomWidth(); }
int32_t roomHeight() { return jsRoomHeight(); }
int32_t deviceRatioTimes100() { return jsDeviceRatioTimes100(); }
int32_t touchScreenShortSide() { return jsTouchScreenShortSide(); }
void note(const char* line) { jsNote(line); }

double nowMs() { return emscripten_get_now(); }
// A negative wait would become a huge unsigned one, so it is raised to 0, which still gives the
// browser a turn. The page's events run during the sleep, so game state may have changed on
// return.
void yieldFor(int32_t ms) { emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 0)); }

}  // namespace webPage
