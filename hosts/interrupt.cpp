#include "hosts/interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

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

extern "C" void on_interrupt(int signal) {
  if (g_signal == 0) g_signal = signal;
  wake_up();
  std::signal(signal, signal == SIGPIPE ? SIG_IGN : SIG_DFL);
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
