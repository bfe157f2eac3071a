#pragma once
// SessionRecorder: what changed the app in a window session, as a scenario script (`beatvolt
// run --record`), so that `play` replays it frame for frame: taps of controls by path (`tap
// PATH`), drags and wheel turns on scroll views by path, keys (those of one frame as one chord
// line, `key "Left Ctrl+Q"`), the input of one frame as one line (`key Escape & tap 300 200 & tap
// PATH`: keys, a second finger; a drag's line takes the input of its first frame before it and of
// its last frame after it, `tap PATH & drag PATH DX DY N & tap X Y`; a drag that other input
// interrupts, one gesture held across lines, `drag PATH DX DY N held`, the other input, `drag-on DX
// DY N`, so the replay's pointer stays down where the window's did), the user's actions on the
// services' overlays (`ads reward|close|leave`, `share close|dismiss`) and in the inspector (as
// the lines that do the same), the lines of a script driving the window that act on the app outside
// the input path (`press`, `call`, `activate`, `load`, `ads ...`, `share ...`), and `dt` whenever
// the frames' delta changes (the inspector's time scale), with `frames N` between them. A tap,
// wheel or key line runs the frame whose input phase took it, as the window's did; a line that
// acted between frames, or an overlay's action, is written after the current frame (the last one
// run), whose next frame raises its events in both. At the end, `expect` lines for what the app
// shows (each song's lock and timer and the timer's text, the cadence counter, the ad on screen and
// the banner, the frame count), so the recording is its own check. Registered with the runtime's
// frame listeners while it lives. Main loop only.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/frame_listener.h"
#include "core/math_types.h"
#include "core/services/screen.h"
#include "engine/runtime.h"
#include "input/gesture_router.h"
#include "input/keys.h"
#include "script/script_command.h"

namespace bv {

class SimAdNetwork;

class SessionRecorder final : public FrameListener {
 public:
  // `screen`: the content's, where the replay's finger taps.
  SessionRecorder(Runtime& runtime, float delta_seconds, ScreenSize screen,
                  const SimAdNetwork* network);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // What the window's gesture router tells it (a host sets it for the session).
  GestureRouter::Observer gesture_observer();

  // In the input phase of the current frame.
  void tapped(const SceneObject& control, Vec2 point);
  void dragged(const SceneObject& view, const Gesture& gesture);
  void released(PointerId pointer);
  void wheeled(const SceneObject& view, Vec2 turn);
  void key(Key key);
  // A line that acted on the app in the current frame, or between it and the next ("ads
  // reward", "share close", "load 1").
  void acted(const std::string& line);

  void on_frame_start(double frame_time) override;

  // The script so far, with the closing expects of the app's state now.
  std::string script() const;

 private:
  // A drag's frames up to its release, or (a piece of one that other input interrupts) up to
  // that input, which leaves its pointer held for the next piece, a drag-on.
  struct OpenDrag {
    std::string path;
    PointerId pointer = mouse_pointer;
    Vec2 delta;
    std::int64_t first_frame = 0;
    std::int64_t last_frame = 0;  // of its last move, or of its release
    bool continues = false;       // a drag-on
    bool released = false;
    // The input of its first frame before it began or moved on (`key Escape`, `tap 300 200`),
    // and of its last frame after it (`tap 540 960`): one line with it.
    FrameInput before;
    std::vector<std::variant<Tap, Wheel>> after;
  };
  // The pointer a written piece left held, and that piece's line (rewritten to let it go when a
  // second pointer begins a drag of its own: one held pointer is all a script holds).
  struct HeldDrag {
    std::string path;
    PointerId pointer = mouse_pointer;
    std::size_t line = 0;
    FrameInput written;
  };
  // Lines up to (and, with `through`, including) the current frame.
  void catch_up(bool through);
  // Writes the open piece; its pointer is then held, unless it was released.
  void end_drag();
  // A drag's piece from this frame's events: a new drag on `path`, or a drag-on of the held one.
  void open_drag(std::string path, PointerId pointer, bool continues);
  // Before a second pointer's drag: the held one is let go where its last piece ends.
  void let_go_held();
  static FrameInput write_drag(const OpenDrag& drag, std::vector<std::string>& lines,
                               std::int64_t& written_frame);
  // An input line that runs the current frame.
  void input_line(std::string line);
  // A key, or a tap or a turn of the pointer, in the current frame's input: its line, or a part
  // of it.
  void frame_input(std::optional<Key> key, std::optional<std::variant<Tap, Wheel>> pointer_part);
  bool joins_frame_input() const;
  // The drag reported in this frame, which a tap or a turn after it joins.
  bool in_drag_frame() const;
  // The current frame's input line, taken back to join a drag that begins in the frame.
  FrameInput take_frame_input();
  std::string closing_expects() const;

  Runtime* m_runtime;
  const SimAdNetwork* m_network;
  float m_delta_seconds;
  ScreenSize m_screen;
  std::vector<std::string> m_lines;
  std::int64_t m_written_frame = 0;  // every frame up to this one has its line
  std::optional<OpenDrag> m_drag;
  std::optional<HeldDrag> m_held;
  // The input of the last line, when it is the current frame's.
  std::vector<Key> m_frame_keys;
  std::vector<std::variant<Tap, Wheel>> m_frame_pointer;
  std::int64_t m_input_frame = -1;
};

}  // namespace bv
