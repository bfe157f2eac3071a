#pragma once
// ProgressLine: for a long headless run on a terminal, one line on standard error rewritten in
// place: frames run, simulated time, and the speed as a multiple of real time. It appears once a
// run has taken half a second of real time, is redrawn at most five times a second (the clock is
// read every 256 frames only), and is wiped before any other line is written to standard error
// (hosts/line_output.h) and when it is destroyed. Main loop only.
#include <chrono>
#include <cstdint>

namespace bv {

class ProgressLine {
 public:
  ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine();

  // After each frame.
  void frame(std::int64_t frame, double time_seconds) {
    if ((++m_frames & 255u) == 0) maybe_draw(frame, time_seconds);
  }

 private:
  using Clock = std::chrono::steady_clock;
  void maybe_draw(std::int64_t frame, double time_seconds);

  std::uint64_t m_frames = 0;
  Clock::time_point m_start;
  Clock::time_point m_last_draw;
  double m_start_time_seconds = -1.0;
};

}  // namespace bv
