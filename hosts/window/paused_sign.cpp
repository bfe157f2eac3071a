/*
 * Asks the paused callback on each draw and, if it says yes, paints a pill scaled to the screen.
 */
#include "hosts/window/paused_sign.h"

#include "render/ad_overlays.h"

namespace bv {

TapRegions PausedSign::draw(OverlayPainter& painter, double /*now_seconds*/) {
  if (!m_paused()) return {};
  const float unit = pixels_per_unit(painter.screen());
  const float width = 200.0f * unit;
  // At 2 pixels per unit on an 800-pixel-wide screen, the pill is 400 wide and starts at x 200.
  const ScreenRect box{(static_cast<float>(painter.screen().width) - width) / 2.0f, 8.0f * unit,
                       width, 30.0f * unit};
  painter.fill_rect(box, pill);
  painter.draw_text("Paused (inspector)", 14.0f * unit, Color{0x1c, 0x1c, 0x24, 0xff}, box,
                    TextAlign::center);
  return {};
}

}  // namespace bv
