/*
 * Shows how far a run has come on one redrawn line of standard error. maybe_draw limits how often
 * it draws and measures the pace, and progress_text puts the numbers into words, with an estimate
 * of the time left when an end is planned. Destroying the object erases the line.
 */
#include "hosts/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hosts/line_output.h"

namespace bv {
namespace {

// Rounded to what a person reads at a glance: "40 s", "12 min", "3 h 5 min".
std::string duration_text(double seconds) {
  const long long whole = std::llround(std::max(0.0, seconds));
  if (whole < 100) return std::to_string(whole) + " s";
  // Minutes round to the nearest: 100 s gives 130 / 60 = 2 min, and 5970 s gives 100, shown as "1
  // h 40 min".
  const long long minutes = (whole + 30) / 60;
  if (minutes < 100) return std::to_string(minutes) + " min";
  return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

}  // namespace

std::string progress_text(std::int64_t frame, double time_seconds, double simulated, double real,
                          std::optional<PlannedEnd> end) {
  const double pace = real > 0.0 ? simulated / real : 0.0;
  char text[200];
  if (!end) {
    std::snprintf(text, sizeof text, "frame %lld, %.1f s simulated, %.0fx real time",
                  static_cast<long long>(frame), time_seconds, pace);
    return text;
  }
  std::snprintf(text, sizeof text, "frame %lld, %.1f of %.1f s simulated, %.0fx real time",
                static_cast<long long>(frame), time_seconds, end->seconds, pace);
  std::string line = text;
  // No pace yet (nothing simulated): no guess at the time left.
  if (pace > 0.0) {
    // At 30 of 90 s and a pace of 20, 60 / 20 leaves 3 s; past the planned end it stays at 0.
    const double left = std::max(0.0, end->seconds - time_seconds) / pace;
    line +=
        std::string(end->at_most ? ", at most about " : ", about ") + duration_text(left) + " left";
  }
  return line;
}

ProgressLine::ProgressLine() : m_start(Clock::now()), m_last_draw(m_start) {}

ProgressLine::~ProgressLine() {
  LineOutput::wipe_status_line();
}

void ProgressLine::maybe_draw(std::int64_t frame, double time_seconds) {
  // A negative start is replaced by the current time, so the pace counts only what was simulated
  // since then.
  if (m_start_time_seconds < 0.0) m_start_time_seconds = time_seconds;
  const Clock::time_point now = Clock::now();
  const double real = std::chrono::duration<double>(now - m_start).count();
  // Runs shorter than half a second draw nothing, and later draws are at least 200 ms apart.
  if (real < 0.5 || now - m_last_draw < std::chrono::milliseconds(200)) return;
  m_last_draw = now;
  LineOutput::show_status_line(
      progress_text(frame, time_seconds, time_seconds - m_start_time_seconds, real, m_end));
}

}  // namespace bv
