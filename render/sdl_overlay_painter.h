#pragma once
// SdlOverlayPainter: OverlayPainter onto a Renderer's SDL target, with the renderer's text cache.
// It keeps the texture of the image drawn last while the same image object is drawn again, so a
// preview shown for many frames is uploaded once. Lifetime: destroy it before the Renderer.
// Main loop only.
#include <memory>

#include "render/overlay_painter.h"
#include "render/renderer.h"
#include "render/sdl_handles.h"

namespace bv {

class SdlOverlayPainter final : public OverlayPainter {
 public:
  explicit SdlOverlayPainter(Renderer& renderer) : m_renderer(&renderer) {}

  ScreenSize screen() const override { return m_renderer->screen(); }
  void fill_rect(const ScreenRect& rect, Color color) override;
  void draw_text(std::string_view text, float size_px, Color color, const ScreenRect& box,
                 TextAlign align) override;
  void draw_image(const std::shared_ptr<const Image>& image, const ScreenRect& box) override;

 private:
  Renderer* m_renderer;
  std::weak_ptr<const Image> m_image;  // weak: the image's owner decides how long it lives
  TexturePtr m_image_texture;
};

}  // namespace bv
