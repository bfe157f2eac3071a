#pragma once
// DesktopPrograms: starts desktop programs (the link opener) as child processes with their
// arguments, never through a shell, and collects each one's exit once it has ended, so none is
// left behind as a zombie. The program's own output goes where the host's goes. Main loop only.
#include <string>
#include <vector>

#include <sys/types.h>

namespace bv {

class DesktopPrograms {
 public:
  DesktopPrograms() = default;
  DesktopPrograms(const DesktopPrograms&) = delete;
  DesktopPrograms& operator=(const DesktopPrograms&) = delete;
  // Collects what has ended; one still running is left to finish on its own.
  ~DesktopPrograms() { collect_ended(); }

  // argv[0] is looked up on PATH; 0, or the errno of why it could not start.
  int start(const std::vector<std::string>& argv);
  // Collects the exits of programs that have ended; cheap when none runs.
  void collect_ended();

 private:
  std::vector<pid_t> m_running;
};

}  // namespace bv
