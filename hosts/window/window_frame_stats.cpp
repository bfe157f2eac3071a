/*
 * Turns CPU clock readings into medians and one line of text. Two CpuTime readings subtracted give
 * the cost of the stretch between them, which is kept as one frame, and the summary works on
 * whatever has gathered since the last reset. Rasterisations are not gathered: they are the
 * renderer's running count less the one stored by reset().
 */
#include "hosts/window/window_frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace bv {
namespace {

std::int64_t read_ns(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Works on its own copy, since nth_element reorders it. An even count gives the upper of the two
// middle values, not their mean: for 1, 2, 3, 4 the index is 4 / 2 = 2, so the result is 3.
std::int64_t median_of(std::vector<std::int64_t> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

CpuTime CpuTime::now() {
  return {read_ns(CLOCK_THREAD_CPUTIME_ID), read_ns(CLOCK_PROCESS_CPUTIME_ID)};
}

void FrameStats::reset(std::uint64_t rasterisations) {
  m_frames.clear();
  m_latencies.clear();
  m_rasterisations_at_reset = rasterisations;
  m_allocations = 0;
}

// The two readings are sorted apart, so the medians may come from different frames.
CpuTime FrameStats::median() const {
  std::vector<std::int64_t> thread;
  std::vector<std::int64_t> process;
  for (const CpuTime& frame : m_frames) {
    thread.push_back(frame.thread_ns);
    process.push_back(frame.process_ns);
  }
  return {median_of(std::move(thread)), median_of(std::move(process))};
}

double FrameStats::median_latency() const {
  if (m_latencies.empty()) return 0.0;
  std::vector<double> values = m_latencies;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

std::string FrameStats::summary(std::uint64_t rasterisations) const {
  const CpuTime middle = median();
  char text[240];
  std::snprintf(text, sizeof text,
                "%zu frames: median CPU time %.2f ms on the main thread, %.2f ms in the process; "
                "%llu text rasterisations; %llu heap allocations",
                frames(), static_cast<double>(middle.thread_ns) / 1e6,
                static_cast<double>(middle.process_ns) / 1e6,
                static_cast<unsigned long long>(rasterisations_since(rasterisations)),
                static_cast<unsigned long long>(m_allocations));
  std::string out = text;
  // The first part is already copied into `out`, so the buffer can be used again.
  if (!m_latencies.empty()) {
    std::snprintf(text, sizeof text, "; input to sound: median %.1f ms over %zu taps",
                  median_latency() * 1e3, m_latencies.size());
    out += text;
  }
  return out;
}

}  // namespace bv
