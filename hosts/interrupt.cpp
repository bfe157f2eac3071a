#include "hosts/interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <iterator>

namespace bv {
namespace {

constexpr int caught[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

volatile std::sig_atomic_t g_signal = 0;  // the one kind of value a signal handler may write
int g_wakeup[2] = {-1, -1};               // a pipe the console's wait watches

void wake_up() {
  if (g_wakeup[1] < 0) return;
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(g_wakeup[1], &byte, 1);  // full: already awake
  errno = saved;
}

// When each kind first came, in milliseconds of the monotonic clock; 0: not yet.
std::atomic<std::int64_t> g_first_at[std::size(caught)];
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "read in a signal handler");
// `timeout` and some CI runners send their signal to the run and then to its process group, so
// one stop arrives twice at once: a second one this soon is the same stop, not a second ask.
constexpr std::int64_t same_stop_ms = 500;

std::int64_t now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000 + 1;
}

extern "C" void on_interrupt(int signal) {
  std::size_t kind = 0;
  while (kind + 1 < std::size(caught) && caught[kind] != signal) ++kind;
  const std::int64_t now = now_ms();
  std::int64_t first = 0;
  if (g_first_at[kind].compare_exchange_strong(first, now)) {
    if (g_signal == 0) g_signal = signal;
    wake_up();
    if (signal == SIGPIPE) std::signal(SIGPIPE, SIG_IGN);
    return;
  }
  if (now - first < same_stop_ms) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

extern "C" void on_every_interrupt(int signal) {
  if (g_signal == 0 || g_signal == signal) g_signal = signal;  // a TERM waiting is not undone
  wake_up();
}

}  // namespace

void catch_interrupts() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a suite waiting for its scripts wakes up
  for (const int signal : caught) sigaction(signal, &action, nullptr);
}

void catch_every_interrupt() {
  if (g_wakeup[0] < 0 && pipe2(g_wakeup, O_CLOEXEC | O_NONBLOCK) != 0) g_wakeup[0] = -1;
  catch_interrupts();
  // Ctrl-C alone stays caught: the console's user stops lines with it again and again.
  struct sigaction action {};
  action.sa_handler = on_every_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a console reading wakes up
  sigaction(SIGINT, &action, nullptr);
}

bool take_interrupt() {
  if (g_signal != SIGINT) return g_signal != 0;  // the others end the console as any run
  g_signal = 0;
  return true;
}

int interrupt_wakeup() {
  return g_wakeup[0];
}

void clear_interrupt_wakeup() {
  char bytes[64];
  if (g_wakeup[0] < 0) return;
  while (read(g_wakeup[0], bytes, sizeof bytes) > 0) {
  }
}

bool interrupted() {
  return g_signal != 0;
}

int interrupting_signal() {
  return g_signal;
}

ExitStatus interrupted_status() {
  return stopped_by(g_signal != 0 ? static_cast<int>(g_signal) : SIGINT);
}

bool is_interrupted_status(ExitStatus status) {
  for (const int signal : caught)
    if (status == stopped_by(signal)) return true;
  return false;
}

}  // namespace bv
