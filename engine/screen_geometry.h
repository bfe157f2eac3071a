#pragma once
// Screen sizes and rectangles in screen pixels: the content's phone screen (default 1080x1920),
// origin at the top left, y growing downward. Plain values; any thread.
#include <algorithm>
#include <cmath>

#include "core/math_types.h"
#include "core/services/screen.h"

namespace bv {

// A rectangle as the scene places it: fractional positions allowed.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  static ScreenRect whole(ScreenSize size) {
    return {0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
  }
};

// A rectangle of whole pixels. Edges are rounded one by one, so rectangles that touch in the
// scene touch on screen, without a gap or an overlap.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  static PixelRect from(const ScreenRect& rect) {
    const auto left = static_cast<int>(std::lround(rect.x));
    const auto top = static_cast<int>(std::lround(rect.y));
    const auto right = static_cast<int>(std::lround(rect.x + rect.width));
    const auto bottom = static_cast<int>(std::lround(rect.y + rect.height));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
  }
  static PixelRect whole(ScreenSize size) { return {0, 0, size.width, size.height}; }

  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(Vec2 point) const {
    return point.x >= static_cast<float>(x) && point.x < static_cast<float>(x + width) &&
           point.y >= static_cast<float>(y) && point.y < static_cast<float>(y + height);
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The common part of two rectangles; empty (width or height 0) when they do not meet.
inline PixelRect intersection(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace bv
