#pragma once
// Window: the desktop window showing the phone screen. It opens at phone proportions, scaled to
// fit the desktop, and keeps the screen's size as its logical size, so drawing and pointer input
// are in screen pixels whatever the window's size (letterboxed when resized).
//
// A frame: begin_scene() targets the screen texture (the scene's own image, which the window
// capture reads); begin_overlays() puts that texture on the window, where overlays then draw;
// present() shows it. pump_events() reads the window's events: pointer input goes to the
// gestures (the mouse, and every finger as a pointer of its own, each stamped with when it
// happened), key presses (not their repeats) to the list when one is given, a close request is
// reported. Lifetime: SDL's video stays up while the window lives; whatever draws with its
// renderer must be destroyed first.
// Side panel: set_side_panel(W) widens the window by W pixels at the right for a tool drawn
// there (the inspector); the phone area keeps its size and scale at the left, and pointer input
// on it stays in screen pixels. An event tap sees every event first and may keep it from the
// phone screen. Main loop only.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/screen_geometry.h"
#include "input/keys.h"
#include "input/pointer_gestures.h"
#include "render/sdl_handles.h"

namespace bv {

// No display to open a window on (no desktop session, or a headless machine).
class DisplayUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "Beatvolt";
  ScreenSize screen;
  float desktop_fraction = 0.9f;  // of the desktop's height or width, whichever binds
  float wheel_pixels = 80.0f;     // screen pixels a wheel notch scrolls
  // The host's own loop paces the frames (a browser's animation frames): frames never wait.
  bool paced_by_host = false;
};

// The window size for a screen on a desktop: the screen's proportions, at most the fraction of
// the desktop and never larger than the screen itself.
ScreenSize fitted_window_size(ScreenSize screen, ScreenSize desktop, float desktop_fraction);

// Sees every window event before the phone screen does.
class WindowEventTap {
 public:
  virtual ~WindowEventTap() = default;
  // `screen_point`: where a pointer event is, in screen pixels, when it is on the phone area.
  // True: the event is the tap's alone and the phone screen does not see it.
  virtual bool takes(const SDL_Event& event, std::optional<Vec2> screen_point) = 0;
};

class Window {
 public:
  // Throws DisplayUnavailable when there is no display, std::runtime_error for other failures.
  explicit Window(const WindowOptions& options);

  SDL_Renderer& renderer() { return *m_renderer; }
  SDL_Texture& screen_texture() { return *m_screen_texture; }
  ScreenSize screen() const { return m_screen; }
  bool paced_by_display() const { return m_vsync; }

  // False once the user asked to close the window.
  bool pump_events(PointerGestures& gestures, std::vector<Key>* key_presses = nullptr);

  void begin_scene();
  void begin_overlays();
  // Drawing in the window's own pixels from here to present() (a side panel's tool).
  void begin_window_pixels();
  void present();

  void set_event_tap(WindowEventTap* tap) { m_event_tap = tap; }
  void set_side_panel(int width_pixels);
  int side_panel_width() const { return m_panel_width; }
  // Where the phone screen is drawn, in the renderer's output pixels.
  SDL_Rect phone_area() const;
  // The window point (event coordinates) of a screen point.
  SDL_Point window_point(Vec2 screen_point) const;

 private:
  Vec2 finger_point(float x, float y) const;
  // Event coordinates to screen pixels; outside the phone area they fall outside the screen.
  Vec2 to_screen(int window_x, int window_y) const;
  std::optional<Vec2> phone_point(Vec2 screen_point) const;
  std::optional<Vec2> event_point(const SDL_Event& event) const;
  float output_per_window_pixel() const;

  SdlSubsystem m_video;  // first: outlives the window
  ScreenSize m_screen;
  float m_wheel_pixels;
  WindowPtr m_window;
  RendererPtr m_renderer;
  TexturePtr m_screen_texture;
  bool m_vsync = false;
  Vec2 m_pointer;  // where the mouse was last seen, in screen pixels
  WindowEventTap* m_event_tap = nullptr;
  int m_panel_width = 0;  // window pixels
};

}  // namespace bv
