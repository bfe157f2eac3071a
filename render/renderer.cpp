/*
 * Paints a world through a scene walk: draw() picks the press lights still showing and hands them
 * to a Drawing, whose enter() and leave() turn the walked objects into set_clip(), fill() and
 * text() calls. Those calls share the current clip and the pending background clear, which the
 * first visible drawing settles. draw() ends unclipped with the background laid, so a host can go
 * on drawing over the scene with the same calls. hold(), release() and show_press() only edit the
 * list of lights that the next draw() reads.
 */
#include "render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "core/label.h"
#include "render/font_file.h"

namespace bv {
namespace {

constexpr double press_light_alpha = 110.0;
// Marks a light that no pointer holds, so a later press with the same pointer id cannot match it.
constexpr std::int64_t no_pointer = std::numeric_limits<std::int64_t>::min();

int pixel_size(float size) {
  return std::max(1, static_cast<int>(std::lround(size)));
}

}  // namespace

class Renderer::Drawing {
 public:
  struct Lit {
    const SceneObject* object;
    Uint8 alpha;
  };
  Drawing(Renderer& renderer, std::span<const Lit> lit) : m_renderer(&renderer), m_lit(lit) {}

  void enter(const PlacedObject& placed) {
    for (const auto& component : placed.object.components()) {
      if (component->is_destroyed()) continue;
      if (const auto* panel = dynamic_cast<const Panel*>(component.get())) {
        if (!placed.rect) continue;
        m_renderer->set_clip(placed.clip);
        m_renderer->fill(*placed.rect, panel->color);
      } else if (const auto* label = dynamic_cast<const Label*>(component.get())) {
        const PixelRect box = placed.rect.value_or(
            PixelRect::from({placed.position.x, placed.position.y, 0.0f, 0.0f}));
        m_renderer->set_clip(placed.clip);
        m_renderer->text(label->get_text(), pixel_size(label->size), label->color, box,
                         text_align_from(label->align));
      }
    }
  }

  // After the subtree, so the light covers the button's own label and icon children.
  void leave(const PlacedObject& placed) {
    if (!placed.rect) return;
    for (const Lit& lit : m_lit) {
      // Lights are matched by the object's address, and the first match ends the search, so an
      // object is lightened once at most.
      if (lit.object != &placed.object) continue;
      m_renderer->set_clip(placed.clip);
      m_renderer->fill(*placed.rect, Color{0xff, 0xff, 0xff, lit.alpha});
      return;
    }
  }

 private:
  Renderer* m_renderer;
  std::span<const Lit> m_lit;
};

Renderer::Renderer(SDL_Renderer& target, RendererOptions options)
    : m_target(&target),
      m_options(std::move(options)),
      m_text(target, m_options.font_file.empty() ? find_font_file() : m_options.font_file,
             m_options.text_cache) {
  m_lights.reserve(16);
}

void Renderer::draw(const World& world, double now_seconds) {
  // SDL's clip and m_clip are reset together: set_clip() skips a clip equal to m_clip, so the two
  // must agree even if someone else changed the target's clip between frames.
  SDL_RenderSetClipRect(m_target, nullptr);
  m_clip.reset();
  // Screens start with an opaque full-screen panel: that fill replaces the clear, a whole pass
  // over the pixels less in software.
  m_clear_pending = true;

  // Faded lights go; at most a few fingers' worth stay, on the stack.
  std::erase_if(m_lights, [now_seconds](const Light& light) {
    return !light.button || (light.released_at_seconds &&
                             now_seconds - *light.released_at_seconds >= press_feedback_seconds);
  });
  std::array<Drawing::Lit, 16> lit{};
  std::size_t lit_count = 0;
  for (const Light& light : m_lights) {
    // Lights past the sixteenth stay in the list but are not shown in this frame.
    if (lit_count == lit.size()) break;
    const double faded =
        light.released_at_seconds
            ? std::clamp((now_seconds - *light.released_at_seconds) / press_feedback_seconds, 0.0,
                         1.0)
            : 0.0;
    // A held light has alpha 110. Released 0.075 seconds ago it has faded by 0.075 / 0.15 = 0.5
    // and has alpha 55.
    lit[lit_count++] = {&light.button.get()->object(),
                        static_cast<Uint8>(std::lround(press_light_alpha * (1.0 - faded)))};
  }
  Drawing drawing(*this, std::span<const Drawing::Lit>(lit.data(), lit_count));
  m_walk.run(world, drawing);
  set_clip(std::nullopt);
  // When nothing visible was drawn the clear is still pending; without this the target would keep
  // its old pixels.
  clear_if_pending();
}

void Renderer::clear_if_pending() {
  if (!m_clear_pending) return;
  m_clear_pending = false;
  const Color& background = m_options.background;
  SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_target, background.r, background.g, background.b, background.a);
  SDL_RenderClear(m_target);
}

void Renderer::hold(const Button& button, std::int64_t pointer) {
  // A pointer holds one button at a time. Release time 0 makes its earlier light count as long
  // faded, so draw() drops it once frame time has reached press_feedback_seconds.
  release(pointer, 0.0);
  // Any light already on this button goes first, so a second finger or a quick repeat does not
  // light it twice.
  std::erase_if(m_lights, [&](const Light& light) { return light.button.get() == &button; });
  m_lights.push_back({ref_to(button), pointer, std::nullopt});
}

void Renderer::release(std::int64_t pointer, double released_at_seconds) {
  for (Light& light : m_lights) {
    if (light.pointer == pointer && !light.released_at_seconds) {
      light.released_at_seconds = released_at_seconds;
      light.pointer = no_pointer;
    }
  }
}

void Renderer::show_press(const Button& button, double pressed_at_seconds) {
  std::erase_if(m_lights, [&](const Light& light) { return light.button.get() == &button; });
  // The press time doubles as the release time, so the light starts at full strength and fades
  // from there.
  m_lights.push_back({ref_to(button), no_pointer, pressed_at_seconds});
}

void Renderer::fill(const PixelRect& rect, Color color) {
  if (color.a == 0) return;
  // An empty clip would switch SDL's clipping off, so nothing outside it may reach SDL.
  const PixelRect visible = intersection(rect, m_clip.value_or(PixelRect::whole(m_options.screen)));
  if (visible.empty()) return;
  // Only an opaque fill that covers the whole screen after clipping can replace the clear.
  // Anything smaller or translucent needs the background under it: at 1080x1920, an opaque panel
  // of 1080x1919 still clears first.
  if (!(m_clear_pending && color.a == 0xff && visible == PixelRect::whole(m_options.screen))) {
    clear_if_pending();
  }
  m_clear_pending = false;
  SDL_SetRenderDrawBlendMode(m_target, color.a == 0xff ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(m_target, color.r, color.g, color.b, color.a);
  const SDL_Rect area{visible.x, visible.y, visible.width, visible.height};
  SDL_RenderFillRect(m_target, &area);
}

void Renderer::text(std::string_view text, int size_px, Color color, const PixelRect& box,
                    TextAlign align) {
  if (text.empty() || color.a == 0) return;
  const TextImage image = m_text.get(rasterised_part(text, align), size_px, color);
  if (image.width == 0) return;
  const PixelRect placed = place_text(box, image.width, image.height, align);
  const PixelRect limit = m_clip.value_or(PixelRect::whole(m_options.screen));
  // Tested before the clear and the copy because set_clip() leaves SDL unclipped for an empty
  // clip. Text partly inside a clip goes on, and SDL's clip rectangle cuts it.
  if (intersection(placed, limit).empty()) return;
  clear_if_pending();
  const SDL_Rect area{placed.x, placed.y, placed.width, placed.height};
  SDL_RenderCopy(m_target, image.texture, nullptr, &area);
}

void Renderer::set_clip(const std::optional<PixelRect>& clip) {
  if (clip == m_clip) return;
  m_clip = clip;
  if (clip && !clip->empty()) {
    const SDL_Rect area{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(m_target, &area);
  } else {
    // No clip, or an empty one: fill() and text() draw nothing into an empty one themselves.
    SDL_RenderSetClipRect(m_target, nullptr);
  }
}

}  // namespace bv
