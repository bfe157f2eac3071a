#pragma once
// The frame clock. Frame time is kept as a double so that an hour of small float deltas does not
// drift; the delta is a float and is the same for every read within a frame.
#include <cstdint>
#include <string_view>

namespace bv {

// The deltas hosts hand the clock, as floats. Within them time always advances, a frame runs at
// most 600,000 fixed steps, and the fixed-step accumulator stays small.
inline constexpr float smallest_frame_delta = 1e-6f;
inline constexpr float largest_frame_delta = 60.0f;
inline constexpr float smallest_fixed_delta = 1e-4f;
inline constexpr float largest_fixed_delta = 1.0f;

inline constexpr std::string_view frame_delta_range = "0.000001 ... 60";  // for messages

constexpr bool usable_frame_delta(float seconds) {
  return seconds >= smallest_frame_delta && seconds <= largest_frame_delta;
}
constexpr bool usable_fixed_delta(float seconds) {
  return seconds >= smallest_fixed_delta && seconds <= largest_fixed_delta;
}

struct FrameClock {
  std::int64_t frame = 0;
  double time = 0.0;
  float delta = 0.0f;
  float fixed_delta = 0.02f;
  double fixed_accumulator = 0.0;

  void advance(float frame_delta) {
    frame += 1;
    delta = frame_delta;
    time += static_cast<double>(frame_delta);
    fixed_accumulator += static_cast<double>(frame_delta);
  }
  // Takes one fixed step off the accumulator when it holds one.
  bool take_fixed_step() {
    const double step = static_cast<double>(fixed_delta);
    if (step <= 0.0 || fixed_accumulator < step) return false;
    fixed_accumulator -= step;
    return true;
  }
};

}  // namespace bv
