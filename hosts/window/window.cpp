/*
 * Opens an SDL window for a phone-sized screen and converts between three kinds of coordinates:
 * screen pixels, the window points of events, and the renderer's output pixels. Drawing has two
 * stages, first into the screen texture, then that texture onto the window with overlays above it,
 * so a frame calls begin_scene(), begin_overlays(), begin_window_pixels() if a tool needs it, and
 * present(). The panel width chooses the mapping: at 0 SDL's logical size converts events and
 * drawing, above 0 the code does so from phone_area(). Pumped events pass the tap first, then
 * become gestures and key presses.
 */
#include "hosts/window/window.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace bv {
namespace {

// A std::runtime_error from starting SDL is thrown on as DisplayUnavailable, which a caller can
// catch apart from other failures; the first error's text is kept in the brackets.
SdlSubsystem start_video() {
  try {
    return SdlSubsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  } catch (const std::runtime_error& error) {
    throw DisplayUnavailable(std::string("no display to open a window on (") + error.what() + ")");
  }
}

// Without a desktop SDL falls back to drivers that show nothing. Those only when asked for
// (SDL_VIDEODRIVER, as tests do): else the app would run on, unseen.
void require_a_display() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  // SDL_GetHint also reads the environment variable of that name, so null means nobody chose a
  // driver and SDL fell back to this one by itself.
  if ((driver == "offscreen" || driver == "dummy") &&
      SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    throw DisplayUnavailable("no display to open a window on (no desktop session found)");
  }
}

// Tries an accelerated renderer with vsync, then a software one. `vsync` is set from what the
// renderer reports, not from what was asked for, since a driver may not grant it.
RendererPtr make_renderer(SDL_Window& window, bool& vsync) {
  // The screen is drawn into a texture first, so the renderer must draw into textures.
  RendererPtr renderer(SDL_CreateRenderer(
      &window, -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer) renderer.reset(SDL_CreateRenderer(&window, -1, SDL_RENDERER_SOFTWARE));
  if (!renderer)
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  // Zeroed first, so that if the query fails the flags read as no vsync.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer.get(), &info);
  vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return renderer;
}

}  // namespace

ScreenSize fitted_window_size(ScreenSize screen, ScreenSize desktop, float desktop_fraction) {
  // The smallest of three limits wins. A 1080x1920 screen on a 1920x1080 desktop at 0.9 gives 1,
  // 1.6 and 0.50625, so the window is 547x972. Each side is kept at 1 or more, as a very thin
  // screen could round to 0.
  const float scale = std::min(
      {1.0f,
       desktop_fraction * static_cast<float>(desktop.width) / static_cast<float>(screen.width),
       desktop_fraction * static_cast<float>(desktop.height) / static_cast<float>(screen.height)});
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.width) * scale))),
          std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.height) * scale)))};
}

Window::Window(const WindowOptions& options)
    : m_video(start_video()), m_screen(options.screen), m_wheel_pixels(options.wheel_pixels) {
  // Needs m_video to be up: before that SDL has no current driver and returns null, from which no
  // string_view may be built.
  require_a_display();
  SDL_DisplayMode desktop{};
  // Display 0 is also the one SDL_WINDOWPOS_CENTERED centres on, so the size is fitted to the
  // desktop the window opens on.
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    throw DisplayUnavailable(std::string("no display to open a window on (") + SDL_GetError() +
                             ")");
  }
  const ScreenSize size =
      fitted_window_size(m_screen, {desktop.w, desktop.h}, options.desktop_fraction);
  m_window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!m_window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  m_renderer = make_renderer(*m_window, m_vsync);
  // From here m_vsync means that something else paces the frames, so paced_by_display() is also
  // true for a host with its own loop.
  m_vsync = m_vsync || options.paced_by_host;
  SDL_RenderSetLogicalSize(m_renderer.get(), m_screen.width, m_screen.height);
  m_screen_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_TARGET, m_screen.width,
                                           m_screen.height));
  if (!m_screen_texture) {
    throw std::runtime_error(std::string("cannot make the screen image: ") + SDL_GetError());
  }
  // The screen is shown smaller than it is drawn: smooth it.
  SDL_SetTextureScaleMode(m_screen_texture.get(), SDL_ScaleModeLinear);
  // A new target texture has undefined contents, so it is made black once; a capture before the
  // first scene reads this. The target then goes back to the window.
  begin_scene();
  SDL_SetRenderDrawColor(m_renderer.get(), 0, 0, 0, 0xff);
  SDL_RenderClear(m_renderer.get());
  SDL_SetRenderTarget(m_renderer.get(), nullptr);
}

Vec2 Window::finger_point(float x, float y) const {
  if (m_panel_width == 0) {
    // With a logical size, SDL gives fingers as fractions of the screen's area in the window.
    return {x * static_cast<float>(m_screen.width), y * static_cast<float>(m_screen.height)};
  }
  // With the logical size off, the fractions are of the whole window, panel included, so they are
  // turned into window points first: 0.5 across a 1000-wide window is point 500.
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(m_window.get(), &width, &height);
  return to_screen(static_cast<int>(x * static_cast<float>(width)),
                   static_cast<int>(y * static_cast<float>(height)));
}

// On a high-DPI desktop the output has more pixels than the window has points: 800 over 400 gives
// 2. Only widths are compared, and the ratio is used for heights too. A window of no width gives 1
// instead of a division by zero.
float Window::output_per_window_pixel() const {
  int window_width = 0;
  int window_height = 0;
  SDL_GetWindowSize(m_window.get(), &window_width, &window_height);
  int output_width = 0;
  int output_height = 0;
  SDL_GetRendererOutputSize(m_renderer.get(), &output_width, &output_height);
  return window_width > 0 ? static_cast<float>(output_width) / static_cast<float>(window_width)
                          : 1.0f;
}

// Fits the screen, in its proportions, into the output less the panel. With a 1400x1000 output, a
// 400-pixel panel at ratio 1 and a 1000x2000 screen, the scale is min(1, 0.5), so the area is
// 500x1000 at the left edge; without the panel it is as large but starts at x 450.
SDL_Rect Window::phone_area() const {
  int output_width = 0;
  int output_height = 0;
  SDL_GetRendererOutputSize(m_renderer.get(), &output_width, &output_height);
  const float panel = static_cast<float>(m_panel_width) * output_per_window_pixel();
  // A panel as wide as the output or wider would make the scale zero or negative, and to_screen()
  // divides by it.
  const float room = std::max(1.0f, static_cast<float>(output_width) - panel);
  const float scale =
      std::min(room / static_cast<float>(m_screen.width),
               static_cast<float>(output_height) / static_cast<float>(m_screen.height));
  const int width = static_cast<int>(std::lround(static_cast<float>(m_screen.width) * scale));
  const int height = static_cast<int>(std::lround(static_cast<float>(m_screen.height) * scale));
  if (m_panel_width > 0) return {0, 0, width, height};
  // Letterboxed in the middle, as SDL places a logical size.
  return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

Vec2 Window::to_screen(int window_x, int window_y) const {
  // Without a side panel SDL maps events to the logical size (the screen) itself.
  if (m_panel_width == 0) return {static_cast<float>(window_x), static_cast<float>(window_y)};
  // Window point to output pixel, then relative to the area's corner, then divided by its scale.
  // At ratio 2, with a 1080-wide screen shown 540 wide at x 0, window x 100 is output 200 and
  // screen 400.
  const float output = output_per_window_pixel();
  const SDL_Rect area = phone_area();
  const float scale = static_cast<float>(area.w) / static_cast<float>(m_screen.width);
  return {(static_cast<float>(window_x) * output - static_cast<float>(area.x)) / scale,
          (static_cast<float>(window_y) * output - static_cast<float>(area.y)) / scale};
}

// Keeps a point only when it is on the screen. The right and bottom edges are outside: on a
// 1080-wide screen x 1079.5 passes and 1080 does not.
std::optional<Vec2> Window::phone_point(Vec2 screen_point) const {
  const bool inside = screen_point.x >= 0.0f && screen_point.y >= 0.0f &&
                      screen_point.x < static_cast<float>(m_screen.width) &&
                      screen_point.y < static_cast<float>(m_screen.height);
  if (!inside) return std::nullopt;
  return screen_point;
}

SDL_Point Window::window_point(Vec2 screen_point) const {
  if (m_panel_width == 0) {
    int x = 0;
    int y = 0;
    SDL_RenderLogicalToWindow(m_renderer.get(), screen_point.x, screen_point.y, &x, &y);
    return {x, y};
  }
  // The steps of to_screen() backwards: screen x 400 at scale 0.5 and ratio 2 is output 200,
  // window point 100. The result is rounded because event coordinates are whole numbers.
  const float output = output_per_window_pixel();
  const SDL_Rect area = phone_area();
  const float scale = static_cast<float>(area.w) / static_cast<float>(m_screen.width);
  return {
      static_cast<int>(std::lround((screen_point.x * scale + static_cast<float>(area.x)) / output)),
      static_cast<int>(
          std::lround((screen_point.y * scale + static_cast<float>(area.y)) / output))};
}

void Window::set_side_panel(int width_pixels) {
  width_pixels = std::max(0, width_pixels);
  // An unchanged width must not reach the resizing below, or it would undo a size the user gave
  // the window.
  if (width_pixels == m_panel_width) return;
  // Measured before m_panel_width changes, since phone_area() reads it. Letterbox bars are
  // dropped: a 400-wide phone area in a 600-wide window, given a 300-wide panel, makes the window
  // 700 wide.
  const float output = output_per_window_pixel();
  const SDL_Rect area = phone_area();
  const int phone_width = static_cast<int>(std::lround(static_cast<float>(area.w) / output));
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(m_window.get(), &width, &height);
  m_panel_width = width_pixels;
  if (m_panel_width > 0) {
    // Zero by zero turns the logical size off; left on, it would confine drawing to a letterboxed
    // screen and map mouse events to it. begin_overlays() sets the scale itself while a panel is
    // open.
    SDL_RenderSetLogicalSize(m_renderer.get(), 0, 0);
  } else {
    SDL_RenderSetScale(m_renderer.get(), 1.0f, 1.0f);
    SDL_RenderSetLogicalSize(m_renderer.get(), m_screen.width, m_screen.height);
  }
  SDL_SetWindowSize(m_window.get(), phone_width + m_panel_width, height);
}

std::optional<Vec2> Window::event_point(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return phone_point(to_screen(event.button.x, event.button.y));
    case SDL_MOUSEMOTION:
      return phone_point(to_screen(event.motion.x, event.motion.y));
    // A wheel event is placed at m_pointer, which was set by the last mouse event that
    // pump_events() handled itself.
    case SDL_MOUSEWHEEL:
      return phone_point(m_pointer);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return phone_point(finger_point(event.tfinger.x, event.tfinger.y));
    default:
      return std::nullopt;
  }
}

namespace {

// The performance-counter time of an event SDL stamped in milliseconds since it started.
std::uint64_t input_counter(Uint32 event_ticks) {
  // Counts back from now by the event's age: with 1,000,000 counts a second, an event 5 ms old is
  // now less 5000. The min() gives a stamp from the future age 0, where the unsigned subtraction
  // would wrap round.
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const Uint32 age_ms = SDL_GetTicks() - std::min(event_ticks, SDL_GetTicks());
  const std::uint64_t age =
      static_cast<std::uint64_t>(age_ms) * SDL_GetPerformanceFrequency() / 1000;
  return now > age ? now - age : now;
}

// Either side's modifier is one key of ours; others by SDL's name.
std::optional<Key> key_of(SDL_Keycode code) {
  switch (code) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::ctrl;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::shift;
    case SDLK_LALT:
    case SDLK_RALT:
      return Key::alt;
    default:
      return key_named(SDL_GetKeyName(code));
  }
}

PointerId finger_pointer(const SDL_TouchFingerEvent& finger) {
  // The mask clears the sign bit of SDL's 64-bit finger id, so the value cast is never negative. A
  // finger keeps its id from down to up, which lets the gestures follow it.
  return static_cast<PointerId>(finger.fingerId & 0x7fffffffffffffff);
}

}  // namespace

bool Window::pump_events(PointerGestures& gestures, std::vector<Key>* key_presses) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // An event the tap takes skips the whole switch, so it neither updates m_pointer nor, if it is
    // a close request, closes the window.
    if (m_event_tap != nullptr && m_event_tap->takes(event, event_point(event))) continue;
    switch (event.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_KEYDOWN:
        if (key_presses != nullptr && event.key.repeat == 0) {
          // Keys the app has no name for do nothing, so they are not passed on.
          if (const std::optional<Key> key = key_of(event.key.keysym.sym))
            key_presses->push_back(*key);
        }
        break;
      case SDL_WINDOWEVENT:
        // The release may go to another window once the focus is lost, so presses under way are
        // cancelled instead of waiting for it.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) gestures.cancel();
        break;
      // Mouse coordinates arrive in screen pixels already (the logical size) unless a side panel
      // is open. Touches also come as mouse events; those are left to the finger events.
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
          break;
        m_pointer = to_screen(event.button.x, event.button.y);
        // A press beside the phone area is the side panel's, never the phone's.
        if (m_panel_width == 0 || phone_point(m_pointer))
          gestures.down(mouse_pointer, m_pointer, input_counter(event.button.timestamp));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        m_pointer = to_screen(event.motion.x, event.motion.y);
        // A plain hover still updates m_pointer, which the wheel needs, but only movement with the
        // left button held reaches the gestures.
        if ((event.motion.state & SDL_BUTTON_LMASK) != 0) gestures.move(mouse_pointer, m_pointer);
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
          break;
        m_pointer = to_screen(event.button.x, event.button.y);
        // Not tested against the phone area, unlike the press: a drag that starts on the phone and
        // is let go over the panel must still end.
        gestures.up(mouse_pointer, m_pointer, input_counter(event.button.timestamp));
        break;
      case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        if (m_panel_width > 0 && !phone_point(m_pointer)) break;
        // A flipped wheel reports its amounts with the sign reversed, and the -1 undoes that: a
        // notch of 1, or of -1 flipped, both scroll 80 pixels at the default setting.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // Turning the wheel away moves the content up (or left), as on every desktop.
        gestures.wheel(m_pointer, {-event.wheel.preciseX * flip * m_wheel_pixels,
                                   event.wheel.preciseY * flip * m_wheel_pixels});
        break;
      }
      // Several fingers at once: each is a pointer of its own.
      case SDL_FINGERDOWN:
        gestures.down(finger_pointer(event.tfinger), finger_point(event.tfinger.x, event.tfinger.y),
                      input_counter(event.tfinger.timestamp));
        break;
      case SDL_FINGERMOTION:
        gestures.move(finger_pointer(event.tfinger),
                      finger_point(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERUP:
        gestures.up(finger_pointer(event.tfinger), finger_point(event.tfinger.x, event.tfinger.y),
                    input_counter(event.tfinger.timestamp));
        break;
      default:
        break;
    }
  }
  return open;
}

void Window::begin_scene() {
  SDL_SetRenderTarget(m_renderer.get(), m_screen_texture.get());
}

void Window::begin_overlays() {
  SDL_Renderer* renderer = m_renderer.get();
  SDL_SetRenderTarget(renderer, nullptr);
  if (m_panel_width > 0) {
    // The phone area at the left, in screen pixels, as the logical size does without a panel.
    const SDL_Rect area = phone_area();
    const float scale = static_cast<float>(area.w) / static_cast<float>(m_screen.width);
    // The scale is set before the viewport because SDL applies it to the rectangle: a viewport of
    // the screen's size then covers just the phone area.
    SDL_RenderSetScale(renderer, scale, scale);
    const SDL_Rect screen{0, 0, m_screen.width, m_screen.height};
    SDL_RenderSetViewport(renderer, &screen);
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xff);
  // Clearing ignores the viewport, so the panel's part of the window turns black as well.
  SDL_RenderClear(renderer);  // the letterbox bars
  // Without blending, the scene's pixels replace the black whatever their alpha is.
  SDL_SetTextureBlendMode(m_screen_texture.get(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer, m_screen_texture.get(), nullptr, nullptr);
}

// Undoes the scale and viewport that begin_overlays() set for an open panel, so it comes after the
// overlays; a null viewport means the whole output.
void Window::begin_window_pixels() {
  SDL_RenderSetScale(m_renderer.get(), 1.0f, 1.0f);
  SDL_RenderSetViewport(m_renderer.get(), nullptr);
}

void Window::present() {
  SDL_RenderPresent(m_renderer.get());
}

}  // namespace bv
