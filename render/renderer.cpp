#include "render/renderer.h"

#include <cmath>

#include "platform/label.h"
#include "render/font_file.h"

namespace bv {
namespace {

constexpr double press_darkening_alpha = 96.0;

int pixel_size(float size) {
  return std::max(1, static_cast<int>(std::lround(size)));
}

}  // namespace

class Renderer::Drawing {
 public:
  Drawing(Renderer& renderer, const SceneObject* pressed, Uint8 press_alpha)
      : m_renderer(&renderer), m_pressed(pressed), m_press_alpha(press_alpha) {}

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

  // After the subtree, so the darkening covers the button's own label and icon children.
  void leave(const PlacedObject& placed) {
    if (&placed.object != m_pressed || !placed.rect) return;
    m_renderer->set_clip(placed.clip);
    m_renderer->fill(*placed.rect, Color{0, 0, 0, m_press_alpha});
  }

 private:
  Renderer* m_renderer;
  const SceneObject* m_pressed;
  Uint8 m_press_alpha;
};

Renderer::Renderer(SDL_Renderer& target, RendererOptions options)
    : m_target(&target),
      m_options(std::move(options)),
      m_text(target, m_options.font_file.empty() ? find_font_file() : m_options.font_file,
             m_options.text_cache) {}

void Renderer::draw(const World& world, double now_seconds) {
  SDL_RenderSetClipRect(m_target, nullptr);
  m_clip.reset();
  // Screens start with an opaque full-screen panel: that fill replaces the clear, a whole pass
  // over the pixels less in software.
  m_clear_pending = true;

  const SceneObject* pressed = nullptr;
  Uint8 press_alpha = 0;
  if (const Button* button = m_pressed.get()) {
    const double elapsed = std::max(0.0, now_seconds - m_pressed_at_seconds);
    if (elapsed < press_feedback_seconds) {
      pressed = &button->object();
      press_alpha = static_cast<Uint8>(
          std::lround(press_darkening_alpha * (1.0 - elapsed / press_feedback_seconds)));
    }
  }
  Drawing drawing(*this, pressed, press_alpha);
  m_walk.run(world, drawing);
  set_clip(std::nullopt);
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

void Renderer::show_press(const Button& button, double pressed_at_seconds) {
  m_pressed = ref_to(button);
  m_pressed_at_seconds = pressed_at_seconds;
}

void Renderer::fill(const PixelRect& rect, Color color) {
  if (color.a == 0) return;
  // An empty clip would switch SDL's clipping off, so nothing outside it may reach SDL.
  const PixelRect visible = intersection(rect, m_clip.value_or(PixelRect::whole(m_options.screen)));
  if (visible.empty()) return;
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
  const TextImage image = m_text.get(text, size_px, color);
  if (image.width == 0) return;
  const PixelRect placed = place_text(box, image.width, image.height, align);
  const PixelRect limit = m_clip.value_or(PixelRect::whole(m_options.screen));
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
