// quit_signals.cpp -- the quit signals' handler: one atomic store, nothing else (it must be async-signal-safe).
#include "headless/quit_signals.h"

#include <atomic>
#include <csignal>

namespace {

// Lock-free, so that the handler's store is async-signal-safe.
std::atomic<int> signalled{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void recordQuitSignal(int signal) {
  int none = 0;
  signalled.compare_exchange_strong(none, signal, std::memory_order_relaxed);
}

}  // namespace

void installQuitSignals() {
  struct sigaction action {};
  action.sa_handler = recordQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int quitSignal() { return signalled.load(std::memory_order_relaxed); }
