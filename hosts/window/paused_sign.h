#pragma once
// PausedSign: while the inspector holds the frames, a pill at the top of the phone screen says
// so, over everything, since a held app looks exactly like one that is idle. It takes no taps.
// Main loop only.
#include <functional>

#include "render/overlay_painter.h"

namespace bv {

class PausedSign final : public OverlayLayer {
 public:
  static constexpr Color pill{0xf5, 0x9e, 0x0b, 0xff};

  explicit PausedSign(std::function<bool()> paused) : m_paused(std::move(paused)) {}

  TapRegions draw(OverlayPainter& painter, double now_seconds) override;
  void tapped(OverlayAction /*action*/) override {}

 private:
  std::function<bool()> m_paused;
};

}  // namespace bv
