#include "hosts/interrupt.h"

#include <csignal>

namespace bv {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;  // the one value a signal handler may write

extern "C" void on_interrupt(int /*signal*/) {
  g_interrupted = 1;
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void catch_interrupts() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a suite waiting for its scripts wakes up
  sigaction(SIGINT, &action, nullptr);
}

bool interrupted() {
  return g_interrupted != 0;
}

}  // namespace bv
