#pragma once
// SessionRecorder: what the window's user did, as a scenario script (`beatvolt run --record`):
// taps of controls by path (`tap PATH`), drags and wheel turns on scroll views by path, keys,
// and the user's actions on the simulated services (`ads reward|close|leave`, `share close`),
// with `frames N` between them, so that the window's frames, run on a fixed delta, replay frame
// for frame. A tap, wheel or key line runs the frame whose input phase took it, as the window's
// did; a service action is written after the frame that took it, whose next frame raises its
// events in both. At the end, `expect` lines for what the app shows (each song's lock and timer
// and the timer's text, the cadence counter, the ad on screen and the banner), so the recording
// is its own check. Main loop only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/math_types.h"
#include "engine/runtime.h"
#include "input/keys.h"

namespace bv {

class SimAdNetwork;

class SessionRecorder {
 public:
  SessionRecorder(Runtime& runtime, float delta_seconds, const SimAdNetwork* network);

  // In the input phase of the current frame.
  void tapped(const SceneObject& control);
  void dragged(const SceneObject& view, Vec2 delta, bool begins);
  void wheeled(const SceneObject& view, Vec2 turn);
  void key(Key key);
  // A service's user, in the input phase of the current frame ("ads reward", "share close").
  void service(const std::string& line);

  // The script so far, with the closing expects of the app's state now.
  std::string script() const;

 private:
  struct Drag {
    std::string path;
    Vec2 delta;
    std::int64_t first_frame = 0;
    std::int64_t last_frame = 0;
  };
  // Lines up to (and, with `through`, including) the current frame.
  void catch_up(bool through);
  void end_drag();
  std::string closing_expects() const;

  Runtime* m_runtime;
  const SimAdNetwork* m_network;
  std::vector<std::string> m_lines;
  std::int64_t m_written_frame = 0;  // every frame up to this one has its line
  std::optional<Drag> m_drag;
};

}  // namespace bv
