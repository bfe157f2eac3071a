#include "render/offscreen_capture.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "render/font_file.h"

namespace bv {

OffscreenCapture::Drawing::Drawing(RendererOptions options)
    : target(options.screen), renderer(target.renderer(), std::move(options)) {}

OffscreenCapture::OffscreenCapture(const World& world, const FrameClock& clock,
                                   RendererOptions options)
    : m_world(&world), m_clock(&clock), m_options(std::move(options)) {
  if (m_options.font_file.empty()) m_options.font_file = find_font_file();
}

OffscreenCapture::~OffscreenCapture() = default;

void OffscreenCapture::prepare() {
  // Taken and let go at once: the memory waits on the recycler's shelf, its pages touched.
  (void)m_images.take(m_options.screen.width, m_options.screen.height);
  if (!m_usable || m_drawing) return;
  try {
    m_drawing = std::make_unique<Drawing>(m_options);
  } catch (const std::exception& error) {
    m_usable = Problem::failed(error.what());  // the captures will say so with a blank screen
  }
}

std::shared_ptr<const Image> OffscreenCapture::capture() {
  std::shared_ptr<Image> image = m_images.take(m_options.screen.width, m_options.screen.height);
  if (m_usable) {
    try {
      if (!m_drawing) m_drawing = std::make_unique<Drawing>(m_options);
      m_drawing->renderer.draw(*m_world, m_clock->time);
      m_drawing->target.read_into(*image);
      return image;
    } catch (const std::exception& error) {
      // The caller is the app's own code, which has no way to handle this: it gets a blank screen.
      m_usable = Problem::failed(error.what());
    }
  }
  std::fill(image->pixels().begin(), image->pixels().end(), std::uint8_t{0});
  return image;
}

}  // namespace bv
