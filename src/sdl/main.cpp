// main.cpp -- the tolvane program: reads the shell's command line and runs the game in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "course/vterrain.h"
#include "headless/headless_runner.h"
#include "headless/quit_signals.h"
#include "sdl/sdl_shell.h"
#include "session/folders.h"
#include "session/safe_file.h"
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
  // The course view marches on one thread when asked (for timing, or a
  // machine whose second core is busy); otherwise on two where there are two.
  const char* threads = std::getenv("TOLVANE_MARCH_THREADS");
  if (threads && std::string(threads) == "1") Vterrain::marchThreadsAllowed = 1;
  // A file-size limit must fail a save, not end the game.
  ignoreFileSizeSignal();
  // SIGTERM, SIGINT and SIGHUP end the game as a closed window does.
  installQuitSignals();
  prepareFolders(dataFolder(options.dataDir, executableFolder()),
                 options.saveDir.empty() ? defaultSaveFolder() : options.saveDir);
  int status = 0;
  if (options.headless) {
    status = runHeadless(options);
  } else {
    SdlShell shell;
    status = shell.start(options);
    if (status < 0) status = shell.loop();
  }
  // An orderly end, as a closed window's: its own status, and a line.
  if (int signal = quitSignal()) std::fprintf(stderr, "tolvane: ended by signal %d; the hole in progress is kept\n", signal);
  return status;
}
