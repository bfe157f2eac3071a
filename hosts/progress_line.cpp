#include "hosts/progress_line.h"

#include <cstdio>

#include "hosts/line_output.h"

namespace bv {

ProgressLine::ProgressLine() : m_start(Clock::now()), m_last_draw(m_start) {}

ProgressLine::~ProgressLine() {
  LineOutput::wipe_status_line();
}

void ProgressLine::maybe_draw(std::int64_t frame, double time_seconds) {
  if (m_start_time_seconds < 0.0) m_start_time_seconds = time_seconds;
  const Clock::time_point now = Clock::now();
  const double real = std::chrono::duration<double>(now - m_start).count();
  if (real < 0.5 || now - m_last_draw < std::chrono::milliseconds(200)) return;
  m_last_draw = now;
  char text[160];
  std::snprintf(text, sizeof text, "frame %lld, %.1f s simulated, %.0fx real time",
                static_cast<long long>(frame), time_seconds,
                (time_seconds - m_start_time_seconds) / real);
  LineOutput::show_status_line(text);
}

}  // namespace bv
