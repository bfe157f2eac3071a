#pragma once
// Window: the desktop window showing the phone screen. It opens at phone proportions, scaled to
// fit the desktop, and keeps the screen's size as its logical size, so drawing and pointer input
// are in screen pixels whatever the window's size (letterboxed when resized).
//
// A frame: begin_scene() targets the screen texture (the scene's own image, which the window
// capture reads); begin_overlays() puts that texture on the window, where overlays then draw;
// present() shows it. pump_events() reads the window's events: pointer input goes to the
// gestures, key presses (not their repeats) to the list when one is given, a close request is
// reported. Lifetime: SDL's video stays up while the window lives; whatever draws with its
// renderer must be destroyed first. Main loop only.
#include <stdexcept>
#include <string>
#include <vector>

#include "render/pointer_gestures.h"
#include "render/screen_geometry.h"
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
};

// The window size for a screen on a desktop: the screen's proportions, at most the fraction of
// the desktop and never larger than the screen itself.
ScreenSize fitted_window_size(ScreenSize screen, ScreenSize desktop, float desktop_fraction);

class Window {
 public:
  // Throws DisplayUnavailable when there is no display, std::runtime_error for other failures.
  explicit Window(const WindowOptions& options);

  SDL_Renderer& renderer() { return *m_renderer; }
  SDL_Texture& screen_texture() { return *m_screen_texture; }
  ScreenSize screen() const { return m_screen; }
  bool paced_by_display() const { return m_vsync; }

  // False once the user asked to close the window.
  bool pump_events(PointerGestures& gestures, std::vector<SDL_Keycode>* key_presses = nullptr);

  void begin_scene();
  void begin_overlays();
  void present();

 private:
  Vec2 finger_point(float x, float y) const;

  SdlSubsystem m_video;  // first: outlives the window
  ScreenSize m_screen;
  float m_wheel_pixels;
  WindowPtr m_window;
  RendererPtr m_renderer;
  TexturePtr m_screen_texture;
  bool m_vsync = false;
  Vec2 m_pointer;             // where the mouse was last seen, in screen pixels
  SDL_FingerID m_finger = 0;  // the finger that drives the pointer
  bool m_finger_down = false;
};

}  // namespace bv
