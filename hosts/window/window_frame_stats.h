#pragma once
// FrameStats: the CPU time of the window's frames since the last reset, for measuring a steady
// frame (`window-stats` lines). Each frame's time is read twice: the main thread's, and the whole
// process's, which also holds whatever the drawing and the sound hand to threads of their own.
// Main loop only.
#include <cstdint>
#include <string>
#include <vector>

namespace bv {

struct CpuTime {
  std::int64_t thread_ns = 0;
  std::int64_t process_ns = 0;

  static CpuTime now();
  friend CpuTime operator-(const CpuTime& a, const CpuTime& b) {
    return {a.thread_ns - b.thread_ns, a.process_ns - b.process_ns};
  }
};

class FrameStats {
 public:
  // `rasterisations` is the renderer's count now; later counts are taken relative to it.
  void reset(std::uint64_t rasterisations);
  // `allocations`: the heap allocations the frame made (0 where the process does not count).
  void add(const CpuTime& frame, std::uint64_t allocations = 0) {
    m_frames.push_back(frame);
    m_allocations += allocations;
  }
  std::uint64_t allocations() const { return m_allocations; }
  // Seconds from a tap's input to the first mixed sound buffer that carries its voice.
  void add_latency(double seconds) { m_latencies.push_back(seconds); }
  std::size_t latencies() const { return m_latencies.size(); }
  double median_latency() const;

  std::size_t frames() const { return m_frames.size(); }
  // The median of each reading; zero when no frame was measured.
  CpuTime median() const;
  std::uint64_t rasterisations_since(std::uint64_t rasterisations) const {
    return rasterisations - m_rasterisations_at_reset;
  }
  // "300 frames: median CPU time 1.84 ms on the main thread, 2.10 ms in the process; 0 text
  // rasterisations; 0 heap allocations", and when taps played sounds "; input to sound: median
  // 6.2 ms over 12 taps".
  std::string summary(std::uint64_t rasterisations) const;

 private:
  std::vector<CpuTime> m_frames;
  std::vector<double> m_latencies;
  std::uint64_t m_rasterisations_at_reset = 0;
  std::uint64_t m_allocations = 0;
};

}  // namespace bv
