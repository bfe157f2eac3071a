/*
 * Keeps the latest frame samples in a ring and reduces them to percentiles, averages and counts on
 * request. The summary works on copies, so the samples stay unchanged.
 */
#include "hosts/window/frame_meter.h"

#include <algorithm>

namespace bv {
namespace {

// One and a half frames at 60 per second: 0.025 seconds.
constexpr double dropped_after_seconds = 1.5 / 60.0;

template <std::size_t N>
double percentile(std::array<double, N>& values, std::size_t count, double share) {
  if (count == 0) return 0.0;
  // Rounds to the nearest rank: 100 values at 0.95 give 94.55, so index 94. nth_element reorders
  // the array, which does not disturb later calls for other shares.
  const auto rank = static_cast<std::size_t>(share * static_cast<double>(count - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                   values.begin() + static_cast<std::ptrdiff_t>(count));
  return values[rank];
}

}  // namespace

void FrameMeter::add(const FrameSample& sample) {
  // Once the ring is full, this overwrites the oldest sample.
  m_samples[m_next] = sample;
  m_next = (m_next + 1) % capacity;
  m_count = std::min(m_count + 1, capacity);
}

FrameSummary FrameMeter::summary() const {
  FrameSummary summary;
  summary.frames = m_count;
  if (m_count == 0) return summary;
  std::array<double, capacity> intervals{};
  std::array<double, capacity> cpu{};
  std::uint64_t allocations = 0;
  // Slot order is not age order after a wrap, but sums and percentiles do not depend on it.
  for (std::size_t i = 0; i < m_count; ++i) {
    const FrameSample& sample = m_samples[i];
    intervals[i] = sample.interval_seconds;
    cpu[i] = sample.cpu_seconds;
    allocations += sample.allocations;
    summary.rasterisations += sample.rasterisations;
    if (sample.interval_seconds > dropped_after_seconds) ++summary.dropped;
  }
  summary.allocations_per_frame = static_cast<double>(allocations) / static_cast<double>(m_count);
  summary.interval_p50 = percentile(intervals, m_count, 0.50);
  summary.interval_p95 = percentile(intervals, m_count, 0.95);
  summary.interval_p99 = percentile(intervals, m_count, 0.99);
  summary.cpu_p50 = percentile(cpu, m_count, 0.50);
  summary.cpu_p99 = percentile(cpu, m_count, 0.99);
  return summary;
}

}  // namespace bv
