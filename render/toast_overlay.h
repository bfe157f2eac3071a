#pragma once
// ToastLayer: a short notice in a pill near the bottom of the screen, above where the banner
// sits, for toast_seconds of frame time from the first frame it is drawn; a newer notice takes
// its place. It takes no taps: they reach whatever lies beneath. While the host names an area to
// keep clear (a sheet whose buttons sit where the pill would), the pill goes above that area.
// Main loop only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "render/overlay_painter.h"

namespace bv {

inline constexpr double toast_seconds = 3.5;

// The pill, centred, up to three lines, above `keep_clear` when it would overlap it; nothing to
// tap. Returns where it was drawn.
ScreenRect draw_toast(OverlayPainter& painter, std::string_view text,
                      std::optional<ScreenRect> keep_clear = std::nullopt);

class ToastLayer final : public OverlayLayer {
 public:
  void show(std::string text);
  void set_keep_clear(std::function<std::optional<ScreenRect>()> area) {
    m_keep_clear = std::move(area);
  }
  // The notice on screen or waiting for its first frame; empty when none.
  const std::string& text() const { return m_text; }

  TapRegions draw(OverlayPainter& painter, double now_seconds) override;
  void tapped(OverlayAction /*action*/) override {}

 private:
  std::string m_text;
  std::function<std::optional<ScreenRect>()> m_keep_clear;
  bool m_started = false;
  double m_shown_at_seconds = 0.0;
};

}  // namespace bv
