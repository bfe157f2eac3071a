/*
 * Draws with SDL's software renderer into a surface held in memory, then copies the finished
 * pixels into an Image, reusing the caller's image when its size already fits.
 */
#include "render/offscreen_target.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace bv {

OffscreenTarget::OffscreenTarget(ScreenSize size)
    : m_size(size),
      m_surface(
          SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32)) {
  if (!m_surface) {
    throw std::runtime_error(std::string("cannot make an offscreen image: ") + SDL_GetError());
  }
  m_renderer.reset(SDL_CreateSoftwareRenderer(m_surface.get()));
  if (!m_renderer) {
    throw std::runtime_error(std::string("cannot draw offscreen: ") + SDL_GetError());
  }
}

void OffscreenTarget::read_into(Image& image) {
  // An image of another size is replaced by a new one, so the copy below has exactly height rows
  // of width * 4 bytes to fill.
  if (image.width() != m_size.width || image.height() != m_size.height) {
    image = Image(m_size.width, m_size.height);
  }
  SDL_RenderFlush(m_renderer.get());  // drawing is batched until then
  const auto row_bytes = static_cast<std::size_t>(m_size.width) * 4;
  const auto* source = static_cast<const std::uint8_t*>(m_surface->pixels);
  std::uint8_t* destination = image.pixels().data();
  // Copied row by row because SDL may pad a surface's rows: the source steps by pitch, the packed
  // image by row_bytes.
  for (int y = 0; y < m_size.height; ++y) {
    std::memcpy(destination + static_cast<std::size_t>(y) * row_bytes,
                source + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_surface->pitch),
                row_bytes);
  }
}

Image OffscreenTarget::read() {
  Image image(m_size.width, m_size.height);
  read_into(image);
  return image;
}

}  // namespace bv
