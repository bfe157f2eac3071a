/*
 * Turns overlay drawing calls into work on the renderer and its SDL target. Each call that paints
 * lifts the clip first, so a clip left by earlier drawing cannot cut the overlay. Images go
 * through a one-entry texture cache keyed on object identity.
 */
#include "render/sdl_overlay_painter.h"

#include <cmath>

namespace bv {
namespace {

// The weak pointer keeps the control block allocated, so a later image cannot share its ownership
// identity. The expiry test also rejects the initial empty state.
bool same_object(const std::weak_ptr<const Image>& kept,
                 const std::shared_ptr<const Image>& image) {
  // Owner comparison: a new image at a freed image's address is still a different object.
  return !kept.expired() && !kept.owner_before(image) && !image.owner_before(kept);
}

}  // namespace

void SdlOverlayPainter::fill_rect(const ScreenRect& rect, Color color) {
  m_renderer->set_clip(std::nullopt);
  m_renderer->fill(PixelRect::from(rect), color);
}

void SdlOverlayPainter::draw_text(std::string_view text, float size_px, Color color,
                                  const ScreenRect& box, TextAlign align) {
  m_renderer->set_clip(std::nullopt);
  // Sizes round to whole pixels and stay at least 1: 15.5 becomes 16, 0.3 becomes 1.
  m_renderer->text(text, std::max(1, static_cast<int>(std::lround(size_px))), color,
                   PixelRect::from(box), align);
}

void SdlOverlayPainter::draw_image(const std::shared_ptr<const Image>& image,
                                   const ScreenRect& box) {
  if (!image || image->width() <= 0 || image->height() <= 0) return;
  SDL_Renderer& target = m_renderer->target();
  // The texture test matters after a failed creation: m_image already names this image, yet the
  // next call tries again.
  if (!same_object(m_image, image) || !m_image_texture) {
    m_image_texture.reset(SDL_CreateTexture(&target, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STATIC, image->width(),
                                            image->height()));
    m_image = image;
    if (!m_image_texture) return;
    // The pitch assumes tightly packed rows of four bytes per pixel, so a 100-pixel-wide image has
    // 400-byte rows.
    SDL_UpdateTexture(m_image_texture.get(), nullptr, image->pixels().data(), image->width() * 4);
    SDL_SetTextureBlendMode(m_image_texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_image_texture.get(), SDL_ScaleModeLinear);
  }
  m_renderer->set_clip(std::nullopt);
  const PixelRect area = PixelRect::from(box);
  const SDL_Rect destination{area.x, area.y, area.width, area.height};
  SDL_RenderCopy(&target, m_image_texture.get(), nullptr, &destination);
}

}  // namespace bv
