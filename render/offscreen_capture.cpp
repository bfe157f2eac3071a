#include "render/offscreen_capture.h"

namespace bv {

OffscreenCapture::OffscreenCapture(const World& world, const FrameClock& clock,
                                   RendererOptions options)
    : m_world(&world),
      m_clock(&clock),
      m_target(options.screen),
      m_renderer(m_target.renderer(), std::move(options)) {}

std::unique_ptr<Image> OffscreenCapture::capture() {
  m_renderer.draw(*m_world, m_clock->time);
  auto image = std::make_unique<Image>(m_target.size().width, m_target.size().height);
  m_target.read_into(*image);
  return image;
}

}  // namespace bv
