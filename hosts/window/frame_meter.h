#pragma once
// FrameMeter: the last few seconds of window frames for the inspector's statistics: the real
// time between frames, the main loop's CPU time in each, and the heap allocations and text
// rasterisations each made. A fixed ring: measuring allocates nothing. Main loop only.
#include <array>
#include <cstddef>
#include <cstdint>

namespace bv {

struct FrameSample {
  double interval_seconds = 0.0;  // since the frame before
  double cpu_seconds = 0.0;       // of the main loop, in this frame
  std::uint64_t allocations = 0;
  std::uint64_t rasterisations = 0;
};

struct FrameSummary {
  std::size_t frames = 0;
  double interval_p50 = 0.0;
  double interval_p95 = 0.0;
  double interval_p99 = 0.0;
  double cpu_p50 = 0.0;
  double cpu_p99 = 0.0;
  std::size_t dropped = 0;  // intervals longer than one and a half 60 Hz frames
  double allocations_per_frame = 0.0;
  std::uint64_t rasterisations = 0;
};

class FrameMeter {
 public:
  static constexpr std::size_t capacity = 240;  // four seconds at 60 Hz

  void add(const FrameSample& sample);
  FrameSummary summary() const;

 private:
  std::array<FrameSample, capacity> m_samples{};
  std::size_t m_count = 0;
  std::size_t m_next = 0;
};

}  // namespace bv
