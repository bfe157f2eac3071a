/*
 * Shows a short message in a pill near the bottom of the screen for a limited time. ToastLayer
 * holds the text and its clock, and draw_toast does the placing and painting. The layer returns no
 * tap regions.
 */
#include "render/toast_overlay.h"

#include <algorithm>

#include "render/ad_overlays.h"
#include "render/overlay_text.h"

namespace bv {
namespace {

constexpr Color pill{0x2a, 0x2a, 0x36, 0xff};  // opaque: nothing shows through the words
constexpr Color light_ink{0xff, 0xff, 0xff, 0xff};
constexpr std::size_t max_toast_lines = 3;

}  // namespace

ScreenRect draw_toast(OverlayPainter& painter, std::string_view text,
                      std::optional<ScreenRect> keep_clear) {
  const ScreenSize screen = painter.screen();
  const float unit = pixels_per_unit(screen);
  const float size = 13.0f * unit;
  const float line_height = 19.0f * unit;
  const float width = static_cast<float>(screen.width) - 48.0f * unit;
  const WrappedText wrapped = wrap_text(text, characters_across(width - 24.0f * unit, size));
  // At least one line of height is reserved even if wrapping yields none; lines past the third are
  // not drawn.
  const std::size_t lines =
      std::max<std::size_t>(1, std::min<std::size_t>(max_toast_lines, wrapped.lines().size()));
  const float height = static_cast<float>(lines) * line_height + 20.0f * unit;
  // Above the 50-unit banner's place, so both can be seen at once.
  ScreenRect box{24.0f * unit, static_cast<float>(screen.height) - 70.0f * unit - height, width,
                 height};
  if (keep_clear && box.y < keep_clear->y + keep_clear->height &&
      keep_clear->y < box.y + box.height) {
    // Moves the pill 12 units above the area on vertical overlap, but not past the screen top.
    // With one pixel per unit, a 640-high screen and one line, the pill spans 531 to 570; an area
    // starting at 560 moves it to 509.
    box.y = std::max(0.0f, keep_clear->y - 12.0f * unit - height);
  }
  painter.fill_rect(box, pill);
  float y = box.y + 10.0f * unit;
  for (std::size_t i = 0; i < lines && i < wrapped.lines().size(); ++i) {
    painter.draw_text(wrapped.lines()[i], size, light_ink, {box.x, y, box.width, line_height},
                      TextAlign::center);
    y += line_height;
  }
  return box;
}

void ToastLayer::show(std::string text) {
  m_text = std::move(text);
  // The clock starts at the next draw, because no time is passed here. Showing a new text replaces
  // the old one and gets the full duration.
  m_started = false;
}

TapRegions ToastLayer::draw(OverlayPainter& painter, double now_seconds) {
  if (m_text.empty()) return {};
  if (!m_started) {
    m_started = true;
    m_shown_at_seconds = now_seconds;
  }
  if (now_seconds - m_shown_at_seconds >= toast_seconds) {
    // An empty text is the idle state, so later draws return at once until show() is called.
    m_text.clear();
    return {};
  }
  draw_toast(painter, m_text, m_keep_clear ? m_keep_clear() : std::nullopt);
  return {};
}

}  // namespace bv
