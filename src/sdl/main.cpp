// main.cpp -- the tolvane program: reads the shell's command line and runs the game in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "session/folders.h"
#include "headless/headless_runner.h"
#include "session/safe_file.h"
#include "sdl/sdl_shell.h"
#include "session/shell_options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedOptions parsed = parseShellOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tolvane: %s\n", parsed.error.c_str());
    return 2;
  }
  const ShellOptions& options = parsed.options;
  if (options.help) {
    std::fputs(shellUsage(), stdout);
    // Where this very program looks, which depends on where it was installed.
    std::string saveFolder = options.saveDir.empty() ? defaultSaveFolder() : options.saveDir;
    std::printf("\ndata files: %s\nsaved game: %s\n", dataFolder(options.dataDir, executableFolder()).c_str(),
                saveFolder.empty() ? "the working folder" : saveFolder.c_str());
    return 0;
  }
  if (options.version) {
    std::printf("tolvane %s\n", TOLVANE_VERSION);
    return 0;
  }
  // A file-size limit must fail a save, not end the game.
  ignoreFileSizeSignal();
  prepareFolders(dataFolder(options.dataDir, executableFolder()),
                 options.saveDir.empty() ? defaultSaveFolder() : options.saveDir);
  if (options.headless) return runHeadless(options);
  SdlShell shell;
  int status = shell.start(options);
  if (status >= 0) return status;
  return shell.loop();
}
