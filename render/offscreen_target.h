#pragma once
// OffscreenTarget: an SDL software renderer drawing into a screen-sized RGBA surface. Needs no
// display and no video subsystem, so headless runs and tests draw exactly as the window does.
// Lifetime: whatever draws with its renderer (a Renderer, a TextCache) must go first.
// Main loop only.
#include "core/services/screen.h"
#include "engine/screen_geometry.h"
#include "render/sdl_handles.h"

namespace bv {

class OffscreenTarget {
 public:
  // Throws std::runtime_error with SDL's reason when the surface or renderer cannot be made.
  explicit OffscreenTarget(ScreenSize size);

  SDL_Renderer& renderer() { return *m_renderer; }
  ScreenSize size() const { return m_size; }

  // Finishes what was drawn and copies the pixels out, rows top to bottom.
  void read_into(Image& image);
  Image read();

 private:
  ScreenSize m_size;
  SurfacePtr m_surface;
  RendererPtr m_renderer;  // after the surface: it draws into it
};

}  // namespace bv
