// quit_signals.h -- SIGTERM, SIGINT and SIGHUP end the game in order (the hole in progress kept), never outright.
#pragma once

// Installs the handlers (once, at start-up, before SDL starts: SDL then
// leaves them alone). A handler only records the signal; the window's loop
// and the headless runner look at it every frame and end the game as a
// closed window does, so the lie file is written outside the handler.
void installQuitSignals();

// The signal that asked the game to end, or 0. Safe from any thread.
int quitSignal();
