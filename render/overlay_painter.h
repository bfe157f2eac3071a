#pragma once
// What the simulated services draw on top of the scene, and where taps on their drawings act.
// Plain C++: a service draws through OverlayPainter without seeing SDL.
//
// Order: the window host draws the scene, keeps it as the screen capture, then asks each overlay
// layer to draw, in the order they were added (later ones on top), and presents. A tap goes to
// the topmost layer whose last drawing has a region under it, and reaches the scene only when no
// layer has one. Main loop only.
#include <array>
#include <cassert>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "core/color.h"
#include "core/services/screen.h"
#include "engine/screen_geometry.h"
#include "render/text_layout.h"

namespace bv {

class OverlayPainter {
 public:
  virtual ~OverlayPainter() = default;

  virtual ScreenSize screen() const = 0;
  virtual void fill_rect(const ScreenRect& rect, Color color) = 0;
  // One line of text inside `box`, aligned as asked and centred vertically.
  virtual void draw_text(std::string_view text, float size_px, Color color, const ScreenRect& box,
                         TextAlign align) = 0;
  // The image scaled into `box`. The painter may keep the image's pixels between frames while
  // the same image object is drawn, so change an image by making a new one.
  virtual void draw_image(const std::shared_ptr<const Image>& image, const ScreenRect& box) = 0;
};

// What a tap on an overlay does. `block`: it lands on the overlay and does nothing, so it does
// not reach the scene beneath. `leave_app`: the user follows the overlay out of the app (an ad's
// page, the store); `decline`: closes it and says no to what it asks.
enum class OverlayAction { block, close, leave_app, decline };

struct TapRegion {
  ScreenRect rect;
  OverlayAction action = OverlayAction::block;
};

// The tap regions of one drawing, in a fixed array so drawing a frame allocates nothing. The
// first region added under a point wins: add buttons before the backdrop they sit on.
class TapRegions {
 public:
  static constexpr std::size_t capacity = 8;

  void add(const ScreenRect& rect, OverlayAction action) {
    assert(m_count < capacity && "TapRegions: more regions than one overlay needs");
    if (m_count < capacity) m_regions[m_count++] = TapRegion{rect, action};
  }
  std::optional<OverlayAction> action_at(Vec2 point) const {
    for (const TapRegion& region : all()) {
      if (region.rect.contains(point)) return region.action;
    }
    return std::nullopt;
  }
  std::span<const TapRegion> all() const { return {m_regions.data(), m_count}; }
  bool empty() const { return m_count == 0; }

 private:
  std::array<TapRegion, capacity> m_regions{};
  std::size_t m_count = 0;
};

// One service's overlay, as the window host sees it.
class OverlayLayer {
 public:
  virtual ~OverlayLayer() = default;
  // Draws what the service shows at `now_seconds` (frame time); returns where taps act. Nothing
  // on screen: no regions.
  virtual TapRegions draw(OverlayPainter& painter, double now_seconds) = 0;
  // A tap landed on a region of the last drawing with an action other than `block`.
  virtual void tapped(OverlayAction action) = 0;
  // What the user sees, for messages about what covers the scene: "the rating prompt".
  virtual std::string_view name() const { return "an overlay"; }
};

}  // namespace bv
