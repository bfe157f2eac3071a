#pragma once
// Where the simulated banner sits on a phone screen, in density-independent units of a phone 360
// units wide: shared by the window's drawing and the headless hit test, which must agree.
// Plain values; any thread.
#include "engine/screen_geometry.h"

namespace bv {

struct BannerAd {
  int width_units = 320;
  int height_units = 50;
};

// Pixels per unit on this screen.
inline float pixels_per_unit(ScreenSize screen) {
  return static_cast<float>(screen.width) / 360.0f;
}

// At the bottom, centred: a tap on it is blocked from the scene and does nothing else.
inline ScreenRect banner_rect(ScreenSize screen, const BannerAd& banner) {
  const float unit = pixels_per_unit(screen);
  const float width = static_cast<float>(banner.width_units) * unit;
  const float height = static_cast<float>(banner.height_units) * unit;
  return {(static_cast<float>(screen.width) - width) / 2.0f,
          static_cast<float>(screen.height) - height, width, height};
}

}  // namespace bv
