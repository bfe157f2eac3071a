#pragma once
// Told at the start of every frame, right after the clock advances and before the main-loop queue
// runs. A simulated service uses it to finish, before it returns, everything due by that frame
// time, so events that cross threads still land in a deterministic frame.

namespace bv {

class FrameListener {
 public:
  virtual ~FrameListener() = default;
  virtual void on_frame_start(double frame_time) = 0;
};

}  // namespace bv
