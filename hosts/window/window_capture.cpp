/*
 * Copies the scene from the window's screen texture into a recycled image, four bytes a pixel.
 */
#include "hosts/window/window_capture.h"

namespace bv {

std::shared_ptr<const Image> WindowCapture::capture() {
  const ScreenSize screen = m_window->screen();
  std::shared_ptr<Image> image = m_images.take(screen.width, screen.height);
  SDL_Renderer& renderer = m_window->renderer();
  // Put back afterwards, so drawing already under way carries on into its own target.
  SDL_Texture* previous = SDL_GetRenderTarget(&renderer);
  SDL_SetRenderTarget(&renderer, &m_window->screen_texture());
  SDL_RenderReadPixels(&renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image->pixels().data(),
                       screen.width * 4);
  SDL_SetRenderTarget(&renderer, previous);
  return image;
}

}  // namespace bv
