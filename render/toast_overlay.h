#pragma once
// ToastLayer: a short notice in a pill near the bottom of the screen, above where the banner
// sits, for toast_seconds of frame time from the first frame it is drawn; a newer notice takes
// its place. It takes no taps: they reach whatever lies beneath. Main loop only.
#include <string>
#include <string_view>

#include "render/overlay_painter.h"

namespace bv {

inline constexpr double toast_seconds = 3.5;

// The pill, centred, up to three lines; nothing to tap.
void draw_toast(OverlayPainter& painter, std::string_view text);

class ToastLayer final : public OverlayLayer {
 public:
  void show(std::string text);
  // The notice on screen or waiting for its first frame; empty when none.
  const std::string& text() const { return m_text; }

  TapRegions draw(OverlayPainter& painter, double now_seconds) override;
  void tapped(OverlayAction /*action*/) override {}

 private:
  std::string m_text;
  bool m_started = false;
  double m_shown_at_seconds = 0.0;
};

}  // namespace bv
