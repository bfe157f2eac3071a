#pragma once
// Renderer: draws a world's active objects, in tree order, at the content's screen size into an
// SDL renderer's current target (a window's screen texture or an offscreen surface).
//
// Per object, its components in order: a Panel fills the object's rectangle with its colour
// (alpha blended); a Label draws its text in its size, colour and alignment inside the rectangle,
// centred vertically (no rectangle: a zero-size box at the object's position). Objects without a
// rectangle draw no fill; their children are drawn all the same. ScrollViews clip their content
// (engine/scene_walk.h). A Button the host reports held lights up over its subtree while the
// pointer stays down and fades back over press_feedback_seconds once it lifts, as a pad under a
// finger does; several can be lit at once (several fingers).
// Text comes from a TextCache: a frame whose texts were all drawn before rasterises nothing and
// allocates nothing. Lifetime: destroy the Renderer before its SDL renderer. Main loop only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/color.h"
#include "engine/scene_walk.h"
#include "engine/screen_geometry.h"
#include "engine/ui_components.h"
#include "engine/world.h"
#include "render/text_cache.h"
#include "render/text_layout.h"

namespace bv {

struct RendererOptions {
  ScreenSize screen;
  Color background{0x00, 0x00, 0x00, 0xff};
  std::filesystem::path font_file;  // empty: find_font_file()
  TextCacheLimits text_cache;
};

inline constexpr double press_feedback_seconds = 0.15;

class Renderer {
 public:
  // Throws FontNotFound, or std::runtime_error when the face cannot be opened.
  explicit Renderer(SDL_Renderer& target, RendererOptions options = {});
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the target to the background and draws the scene as it is at `now_seconds` (frame
  // time; it only decides how far a press's darkening has faded).
  void draw(const World& world, double now_seconds);

  // The pointer went down on the button: it is lit until release() of that pointer.
  void hold(const Button& button, std::int64_t pointer);
  // The pointer lifted (or strayed into a drag) at that frame time: its button fades back.
  void release(std::int64_t pointer, double released_at_seconds);
  // A press with no pointer held (a script's tap): lit at that frame time, fading at once.
  void show_press(const Button& button, double pressed_at_seconds);
  std::size_t lit_count() const { return m_lights.size(); }

  // Fills and text for drawings of the host's own (overlays), with the same cache.
  void fill(const PixelRect& rect, Color color);
  void text(std::string_view text, int size_px, Color color, const PixelRect& box, TextAlign align);
  // Clipping for what comes next; none: the whole target.
  void set_clip(const std::optional<PixelRect>& clip);

  ScreenSize screen() const { return m_options.screen; }
  SDL_Renderer& target() { return *m_target; }
  TextCache& text_cache() { return m_text; }
  std::uint64_t rasterisations() const { return m_text.rasterisations(); }

 private:
  class Drawing;

  void clear_if_pending();

  SDL_Renderer* m_target;
  RendererOptions m_options;
  TextCache m_text;
  SceneWalk m_walk;
  struct Light {
    Ref<const Button> button;
    std::int64_t pointer = 0;
    std::optional<double> released_at_seconds;  // none: still held
  };
  std::vector<Light> m_lights;
  std::optional<PixelRect> m_clip;
  bool m_clear_pending = false;  // the background is still to be laid before the next pixel
};

}  // namespace bv
