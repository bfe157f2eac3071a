#pragma once
// StderrCapture: what a library prints on the process's standard error while the capture lives
// (a sound driver's own complaints), kept for the log instead of the terminal.
//
// It redirects file descriptor 2 to a scratch file and back; take() ends the capture and returns
// the lines. Process-wide: keep it short, on the main loop, while no other thread writes there.
#include <string>
#include <vector>

namespace bv {

class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::vector<std::string> take();

 private:
  void restore();

  int m_saved = -1;    // the real standard error
  int m_scratch = -1;  // where it goes meanwhile
};

}  // namespace bv
