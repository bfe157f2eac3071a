/*
 * Spawns programs without waiting for them and keeps their process ids, so that a later
 * non-blocking wait can collect each exit.
 */
#include "hosts/window/window_programs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace bv {

int DesktopPrograms::start(const std::vector<std::string>& argv) {
  if (argv.empty()) return EINVAL;
  collect_ended();
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // posix_spawn takes char* for C's sake; it does not write to the strings.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  const int error = ::posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) return error;
  m_running.push_back(child);
  return 0;
}

void DesktopPrograms::collect_ended() {
  std::erase_if(m_running, [](pid_t child) {
    int status = 0;
    const pid_t waited = ::waitpid(child, &status, WNOHANG);
    // waitpid gives 0 for a child still running, which stays listed. ECHILD means there is no such
    // child left to wait for, so its id goes too.
    return waited == child || (waited < 0 && errno == ECHILD);
  });
}

}  // namespace bv
