#pragma once
// WindowHost: the app in a desktop window. It wires a runtime's input phase and draw phase to a
// Window, and runs real-time frames; the window's capture (hosts/window/window_capture.h) reads
// what it drew. A session owns it among its services (hosts/window/window_services.h).
//
// Input phase: the key presses gathered since the last frame go to the key handler and, those it
// does not take, to the router (Esc: the shown Back), then every pointer's presses, taps, drags and
// wheel turns, in order, through the router (input/gesture_router.h): a button under a pointer that
// went down is lit until it lifts; a tap goes to the topmost overlay layer with a region under it
// first. The press listener hears of each press the user's input made, with that input's time. Draw
// phase: the scene into the screen texture (what the capture returns), then every overlay layer in
// the order added, then present. snapshot() composes the same picture again, off the window, at the
// screen's size: what the user saw, overlays included. Frames: frame() reads the window's events
// and steps the runtime by the measured real time since the last frame, at most max_delta_seconds,
// so a stalled window does not leap ahead. Time control (the inspector): paused, a frame shows what
// the last step left and runs only the keys; each requested step runs one frame of 1/60 s; the time
// scale multiplies the measured delta. A side panel draws after the overlays, in the window's own
// pixels. Lifetime: the host, and every layer added, must outlive the attached runtime's frames.
// Main loop only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/runtime.h"
#include "hosts/session_services.h"
#include "hosts/window/window.h"
#include "input/gesture_router.h"
#include "input/pointer_gestures.h"
#include "render/overlay_painter.h"
#include "render/renderer.h"
#include "render/sdl_overlay_painter.h"

namespace bv {

inline constexpr float max_delta_seconds = 1.0f / 3.0f;

struct FrameTimeControl {
  bool paused = false;
  int steps = 0;       // frames still to run while paused, one a window frame
  float scale = 1.0f;  // of the measured delta
};

// Drawn after the overlays, in the window's own pixels (the inspector beside the phone screen).
class WindowPanel {
 public:
  virtual ~WindowPanel() = default;
  virtual void draw() = 0;
  // What the last draw() drew, again, into the current target (a snapshot of the window).
  virtual void draw_again() = 0;
};

class WindowHost final : public HostWindow {
 public:
  // The renderer draws at the window's screen size. Throws as Window and Renderer do.
  explicit WindowHost(const WindowOptions& window = {}, RendererOptions renderer = {});

  // Sets the runtime's input and draw phases to this window.
  void attach(Runtime& runtime);
  // Drawn on top of the scene and of the layers added before it.
  void add_overlay(OverlayLayer& layer);
  // Called just before a press the user's input made, with that input's performance counter.
  void set_press_listener(std::function<void(std::uint64_t)> listener) {
    m_press_listener = std::move(listener);
  }
  // Called in the input phase for each key pressed since the last frame, before the scene gets
  // it; true: the handler took it (Esc closing a dialog), so the scene does not.
  void set_key_handler(std::function<bool(Key)> handler) { m_key_handler = std::move(handler); }

  void set_panel(WindowPanel* panel) { m_panel = panel; }
  FrameTimeControl& time_control() { return m_time; }
  // The real time between the last two frames' starts, in seconds.
  double last_interval_seconds() const { return m_last_interval_seconds; }

  // One real-time frame. False, and no step, once the user closed the window. Without vertical
  // sync it waits out the rest of a 60th of a second, or until input arrives.
  bool frame(Runtime& runtime);

  // The parts of a frame, for hosts that run their own loop.
  bool pump_events() { return m_window.pump_events(m_gestures, &m_key_presses); }
  // What a script does as the window's user: the same pointer and keys as the real ones.
  PointerGestures& gestures() { return m_gestures; }
  void press_key(Key key) { m_key_presses.push_back(key); }
  void set_gesture_observer(GestureRouter::Observer observer) {
    m_router.set_observer(std::move(observer));
  }
  // Every frame steps by this delta instead of the measured one (still paced in real time), so
  // a session replays frame for frame; none: measured.
  void set_fixed_delta(std::optional<float> seconds) { m_fixed_delta_seconds = seconds; }
  void run_input(Runtime& runtime);
  void run_keys();
  void draw(const World& world, double now_seconds);

  // The last drawn scene with every overlay drawn over it at `now_seconds` (the last frame's
  // time shows what is on screen), at the screen's size; with a side panel, the whole window
  // at its size, the panel as last drawn. Between frames; the overlays' tap regions stay those
  // of the window's own drawing.
  std::unique_ptr<Image> snapshot(double now_seconds);

  // The middle of the topmost region with that action on the overlays as last drawn (where the
  // user taps a Close); nothing when none shows one.
  std::optional<Vec2> overlay_point(OverlayAction action) const;
  // The name of the topmost overlay that takes a tap at the point, as last drawn; nothing where
  // the scene shows.
  std::optional<std::string_view> overlay_at(Vec2 point) const;

  Window& window() { return m_window; }
  Renderer& renderer() { return m_renderer; }
  const Renderer& renderer() const { return m_renderer; }

 private:
  struct Layer {
    OverlayLayer* layer;
    TapRegions regions;  // of its last drawing
  };

  // The overlay under the point takes the tap; true when one did.
  bool overlay_takes(Vec2 point, bool act);

  Window m_window;
  Renderer m_renderer;  // after the window: its textures belong to the window's renderer
  SdlOverlayPainter m_painter;
  PointerGestures m_gestures;
  std::vector<Layer> m_layers;
  std::vector<Key> m_key_presses;
  std::function<bool(Key)> m_key_handler;
  std::function<void(std::uint64_t)> m_press_listener;
  GestureRouter m_router;
  double m_now_seconds = 0.0;
  std::optional<float> m_fixed_delta_seconds;  // of the input phase, for the pressed feedback
  std::uint64_t m_last_frame_counter = 0;
  double m_last_interval_seconds = 0.0;
  WindowPanel* m_panel = nullptr;
  FrameTimeControl m_time;
};

}  // namespace bv
