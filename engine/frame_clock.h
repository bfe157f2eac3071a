#pragma once
// The frame clock. Frame time is kept as a double so that an hour of small float deltas does not
// drift; the delta is a float and is the same for every read within a frame.
#include <cstdint>

namespace bv {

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
