// web_names.cpp -- writes web-names.mjs: the page's questions (tolvane_info) and the game's states by name, for the browser's tests.
//
//   web_names OUTPUT
#include <cstdio>
#include <string>

#include "game/golf.h"
#include "web/web_info.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_names OUTPUT\n");
    return 2;
  }
  std::string text = "// web-names.mjs -- made by web_names from web/web_info.h and game/golf.h: do not edit.\n";
  text += "export const Info = Object.freeze({\n";
#define TOLVANE_WEB_INFO_LINE(name, number, what) \
  text += "  " #name ": " + std::to_string(number) + ",  // " what "\n";
  TOLVANE_WEB_INFO(TOLVANE_WEB_INFO_LINE)
#undef TOLVANE_WEB_INFO_LINE
  text += "});\nexport const State = Object.freeze({\n";
  // Every state the game has, by its name without "State".
  for (int32_t state = 0; state < 64; ++state) {
    std::string name = gameStateName(state);
    if (name.rfind("State", 0) != 0) continue;
    text += "  " + name.substr(5) + ": " + std::to_string(state) + ",\n";
  }
  text += "});\n";
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "web_names: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
