#pragma once
// ProgressLine: for a long headless run on a terminal, one line on standard error rewritten in
// place: frames run, simulated time, the speed as a multiple of real time and, when the run's end
// is known, the real time left at the pace so far. It appears once a run has taken half a second
// of real time, is redrawn at most five times a second (the clock is read every 256 frames only),
// and is wiped before any other line is written to standard error (hosts/line_output.h) and when
// it is destroyed. Main loop only.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace bv {

// Where a run is planned to end, in simulated seconds. `at_most`: a line still to come (an
// `until`) may end it sooner, so the time left is an upper bound.
struct PlannedEnd {
  double seconds = 0.0;
  bool at_most = false;
};

// The line's text. `simulated` and `real` are the seconds of each since the line began counting.
std::string progress_text(std::int64_t frame, double time_seconds, double simulated, double real,
                          std::optional<PlannedEnd> end);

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
  // The end as far as it is known now; a script's moves on as its lines end.
  void set_end(PlannedEnd end) { m_end = end; }

 private:
  using Clock = std::chrono::steady_clock;
  void maybe_draw(std::int64_t frame, double time_seconds);

  std::uint64_t m_frames = 0;
  Clock::time_point m_start;
  Clock::time_point m_last_draw;
  double m_start_time_seconds = -1.0;
  std::optional<PlannedEnd> m_end;
};

}  // namespace bv
