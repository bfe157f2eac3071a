#pragma once
// Where a line of text goes inside its box: aligned left, centred or right, centred vertically.
// A text wider or taller than its box overflows it evenly (centred) or to the far side.
#include <string_view>

#include "engine/screen_geometry.h"

namespace bv {

enum class TextAlign { left, center, right };

// A Label's `align` value; anything else reads as left, the field's default.
inline TextAlign text_align_from(std::string_view align) {
  if (align == "center") return TextAlign::center;
  if (align == "right") return TextAlign::right;
  return TextAlign::left;
}

inline PixelRect place_text(const PixelRect& box, int text_width, int text_height,
                            TextAlign align) {
  int x = box.x;
  if (align == TextAlign::center) x = box.x + (box.width - text_width) / 2;
  if (align == TextAlign::right) x = box.x + box.width - text_width;
  return {x, box.y + (box.height - text_height) / 2, text_width, text_height};
}

}  // namespace bv
