#pragma once
// Small scenes for the render, input and window tests, built in code: objects with rectangles,
// panels, labels, buttons and scroll views; and pixel reads of drawn images.
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "core/label.h"
#include "core/services/screen.h"
#include "engine/screen_geometry.h"
#include "engine/ui_components.h"
#include "tests/support/test_runtime.h"

namespace bv::test {

inline SceneObject& rect_object(TestRuntime& t, std::string name, SceneObject* parent,
                                ScreenRect rect, bool active = true) {
  SceneObject& object = t.object(std::move(name), parent, active);
  object.set_rect_layout({rect.width, rect.height});
  object.transform().local_position = {rect.x, rect.y, 0.0f};
  return object;
}

inline Panel& add_panel(TestRuntime& t, SceneObject& object, Color color) {
  Panel& panel = t.add<Panel>(object);
  panel.color = color;
  return panel;
}

inline Label& add_label(TestRuntime& t, SceneObject& object, std::string text, float size = 40.0f,
                        std::string align = "left", Color color = {0xff, 0xff, 0xff, 0xff}) {
  Label& label = t.add<Label>(object);
  label.text = std::move(text);
  label.size = size;
  label.align = std::move(align);
  label.color = color;
  return label;
}

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

inline Rgb rgb(Color c) {
  return {c.r, c.g, c.b};
}

inline Rgb pixel(const Image& image, int x, int y) {
  const std::uint8_t* p =
      &image.pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) +
                       static_cast<std::size_t>(x)) *
                      4];
  return {p[0], p[1], p[2]};
}

// Within one step per channel: blending rounds.
inline bool close_to(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

// The smallest rectangle holding every pixel that differs from `background`; empty when none.
inline PixelRect ink_bounds(const Image& image, Rgb background) {
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (pixel(image, x, y) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace bv::test
