/*
 * Runs the window's frames: it reads events, works out how far to step, and lets the runtime call
 * back into run_input() and draw() through the phases set by attach(). Key presses and gestures
 * gather while events are pumped and are spent in the input phase. Each draw stores the tap
 * regions its overlays return, and the next taps are matched against those, so a tap meets what
 * was last on screen. While paused without a requested step, the runtime does not run and the host
 * handles the keys and draws by itself.
 */
#include "hosts/window/window_host.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace bv {
namespace {

RendererOptions at_screen(RendererOptions options, ScreenSize screen) {
  options.screen = screen;
  return options;
}

constexpr double paced_frame_seconds = 1.0 / 60.0;

}  // namespace

WindowHost::WindowHost(const WindowOptions& window, RendererOptions renderer)
    : m_window(window),
      m_renderer(m_window.renderer(), at_screen(std::move(renderer), window.screen)),
      m_painter(m_renderer),
      m_router(
          [this](Vec2 point, bool act) { return overlay_takes(point, act); },
          GestureFeedback{
              .held = [this](Button& button,
                             PointerId pointer) { m_renderer.hold(button, pointer); },
              .released = [this](PointerId pointer) { m_renderer.release(pointer, m_now_seconds); },
              .pressing =
                  [this](Button& button, std::uint64_t input_counter) {
                    // A press with no pointer held on it (Esc) still shows.
                    if (input_counter == 0) m_renderer.show_press(button, m_now_seconds);
                    // A counter of 0 marks a press with no input time to report, so the listener
                    // is left out.
                    if (m_press_listener && input_counter != 0) m_press_listener(input_counter);
                  }}) {}

void WindowHost::attach(Runtime& runtime) {
  runtime.set_input_phase([this, &runtime] { run_input(runtime); });
  runtime.set_draw_phase([this, &runtime] { draw(runtime.world(), runtime.time()); });
}

// The new layer has no regions, and so takes no taps, until its first draw.
void WindowHost::add_overlay(OverlayLayer& layer) {
  m_layers.push_back({&layer, {}});
}

bool WindowHost::frame(Runtime& runtime) {
  if (!pump_events()) return false;
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  float delta = static_cast<float>(paced_frame_seconds);
  if (m_last_frame_counter != 0) {
    m_last_interval_seconds = static_cast<double>(now - m_last_frame_counter) / frequency;
    // Only the step is capped: after a stall of 2 s the runtime gets 1/3 s, while
    // last_interval_seconds() still tells 2 s.
    delta = std::min(max_delta_seconds, static_cast<float>(m_last_interval_seconds));
  }
  // Stored on paused frames too, so the time spent paused is not part of the first delta after
  // resuming.
  m_last_frame_counter = now;
  if (!m_time.paused) {
    // The scale comes after the cap and applies to a fixed delta as well: at scale 2, a 2 s stall
    // steps by 2/3 s.
    runtime.step(m_fixed_delta_seconds.value_or(delta) * m_time.scale);
  } else if (m_time.steps > 0) {
    --m_time.steps;
    // A requested step ignores the time scale, so it has the same length at any setting.
    runtime.step(m_fixed_delta_seconds.value_or(static_cast<float>(paced_frame_seconds)));
  } else {
    // Held: the picture of the last step, and the keys (to resume), nothing else.
    run_keys();
    draw(runtime.world(), runtime.time());
  }
  if (!m_window.paced_by_display()) {
    // Without vertical sync nothing waits for the display: keep to about 60 frames a second, but
    // wake for input, so a tap starts its frame (and its sound) at once.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    if (spent < paced_frame_seconds) {
      // With a null event SDL leaves the input in its queue for the next pump_events(). The wait
      // is cut to whole milliseconds: 4.7 ms spent leaves 11.97 ms, which waits at most 11.
      SDL_WaitEventTimeout(nullptr, static_cast<int>((paced_frame_seconds - spent) * 1000.0));
    }
  }
  return true;
}

// The handler's answer is ignored here, and the presses are dropped either way, so a key pressed
// while paused does not reach the scene on resuming.
void WindowHost::run_keys() {
  if (m_key_handler) {
    for (const Key key : m_key_presses) m_key_handler(key);
  }
  m_key_presses.clear();
}

void WindowHost::run_input(Runtime& runtime) {
  // Set before any routing, because the router's callbacks stamp releases and shown presses with
  // it.
  m_now_seconds = runtime.time();
  for (const Key key : m_key_presses) {
    if (!m_key_handler || !m_key_handler(key)) m_router.route_key(runtime, key);  // Esc: Back
  }
  m_key_presses.clear();
  for (const Gesture& gesture : m_gestures.pending()) m_router.route(runtime, gesture);
  m_gestures.clear();
}

void WindowHost::draw(const World& world, double now_seconds) {
  m_window.begin_scene();
  m_renderer.draw(world, now_seconds);
  m_window.begin_overlays();
  // Replaces the layer's regions on every draw, so an overlay that is gone stops taking taps.
  for (Layer& layer : m_layers) layer.regions = layer.layer->draw(m_painter, now_seconds);
  if (m_panel != nullptr) {
    m_window.begin_window_pixels();
    m_panel->draw();
  }
  m_window.present();
}

// Composes into a texture of its own and puts the previous render target back after reading the
// pixels. The scene comes from the kept screen texture and is not drawn again, whereas the
// overlays are.
std::unique_ptr<Image> WindowHost::snapshot(double now_seconds) {
  SDL_Renderer& target = m_window.renderer();
  ScreenSize size = m_window.screen();
  if (m_panel != nullptr) SDL_GetRendererOutputSize(&target, &size.width, &size.height);
  const TexturePtr composed(SDL_CreateTexture(&target, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_TARGET, size.width, size.height));
  if (!composed)
    throw std::runtime_error(std::string("cannot compose a snapshot: ") + SDL_GetError());
  SDL_Texture* previous = SDL_GetRenderTarget(&target);
  SDL_SetRenderTarget(&target, composed.get());
  // The scene is to replace the new texture's undefined pixels, not blend with them.
  SDL_SetTextureBlendMode(&m_window.screen_texture(), SDL_BLENDMODE_NONE);
  if (m_panel != nullptr) {
    SDL_SetRenderDrawColor(&target, 0, 0, 0, 0xff);
    SDL_RenderClear(&target);
    const SDL_Rect phone = m_window.phone_area();
    SDL_RenderCopy(&target, &m_window.screen_texture(), nullptr, &phone);
    // Overlays draw in screen units, so they shrink with the phone: an area 540 wide for a screen
    // of 1080 gives 0.5.
    const float scale = static_cast<float>(phone.w) / static_cast<float>(m_window.screen().width);
    SDL_RenderSetScale(&target, scale, scale);
  } else {
    SDL_RenderCopy(&target, &m_window.screen_texture(), nullptr, nullptr);
  }
  // The returned regions are dropped on purpose; storing them would change what the window's taps
  // are matched against.
  for (Layer& layer : m_layers) layer.layer->draw(m_painter, now_seconds);
  if (m_panel != nullptr) {
    // The panel draws in window pixels, so the overlays' scale must not reach it.
    SDL_RenderSetScale(&target, 1.0f, 1.0f);
    m_panel->draw_again();
  }
  auto image = std::make_unique<Image>(size.width, size.height);
  SDL_RenderReadPixels(&target, nullptr, SDL_PIXELFORMAT_RGBA32, image->pixels().data(),
                       size.width * 4);
  SDL_SetRenderTarget(&target, previous);
  return image;
}

std::optional<Vec2> WindowHost::overlay_point(OverlayAction action) const {
  // Layers are drawn in the order added, so going backwards meets the topmost first.
  for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
    for (const TapRegion& region : it->regions.all()) {
      if (region.action == action)
        return Vec2{region.rect.x + region.rect.width / 2, region.rect.y + region.rect.height / 2};
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> WindowHost::overlay_at(Vec2 point) const {
  for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
    if (it->regions.action_at(point)) return it->layer->name();
  }
  return std::nullopt;
}

// With `act` false this only answers whether an overlay covers the point. A block region takes the
// tap without telling its layer, so the scene beneath does not get it.
bool WindowHost::overlay_takes(Vec2 point, bool act) {
  for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
    const auto action = it->regions.action_at(point);
    if (!action) continue;
    if (act && *action != OverlayAction::block) it->layer->tapped(*action);
    return true;
  }
  return false;
}

}  // namespace bv
