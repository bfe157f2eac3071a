#pragma once
// Where a line of text goes inside its box: aligned left, centred or right, centred vertically.
// A text wider or taller than its box overflows it evenly (centred) or to the far side.
#include <cstddef>
#include <string_view>

#include "core/limits.h"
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

// The part of a label's text that is rasterised: all of it up to `longest_label_rasterised`
// bytes; past that, that many bytes from where the alignment keeps the text on screen (its start
// when left-aligned, its middle when centred, its end when right-aligned), cut at whole UTF-8
// characters. The rest could never be seen, and its pixels would cost gigabytes.
inline std::string_view rasterised_part(std::string_view text, TextAlign align) {
  if (text.size() <= longest_label_rasterised) return text;
  std::size_t start = 0;
  if (align == TextAlign::center) start = (text.size() - longest_label_rasterised) / 2;
  if (align == TextAlign::right) start = text.size() - longest_label_rasterised;
  std::size_t end = start + longest_label_rasterised;
  const auto continues = [&text](std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  };
  while (continues(start)) ++start;
  while (end > start && continues(end)) --end;
  return text.substr(start, end - start);
}

}  // namespace bv
