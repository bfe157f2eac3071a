/*
 * Estimates a line's length from the text size, then cuts the text into views at the best break
 * within that length.
 */
#include "render/overlay_text.h"

#include <algorithm>
#include <cmath>

namespace bv {
namespace {

// DejaVu Sans averages a little over half an em per character in mixed text.
constexpr float average_advance_em = 0.56f;

// Where to end a line of `text` that runs past `max_chars` characters.
std::size_t break_at(std::string_view text, std::size_t max_chars) {
  // Looks one character past the limit, so a word that just fits keeps its line: "hello world" at
  // 5 breaks at the space, index 5.
  const std::string_view head = text.substr(0, max_chars + 1);
  const std::size_t space = head.rfind(' ');
  if (space != std::string_view::npos && space > 0) return space;
  const std::string_view fits = text.substr(0, max_chars);
  const std::size_t before = fits.find_last_of("?&");
  const std::size_t after_slash = fits.rfind('/');
  // The later break wins: "a.b/cd?efgh" at 10 offers 4 and 6, giving "a.b/cd" and "?efgh". A break
  // at 0 counts as none, so each line takes something.
  std::size_t best = 0;
  if (before != std::string_view::npos) best = before;
  if (after_slash != std::string_view::npos) best = std::max(best, after_slash + 1);
  return best > 0 ? best : max_chars;
}

}  // namespace

std::size_t characters_across(float width_px, float size_px) {
  if (size_px <= 0.0f) return 1;
  // Rounded down: 300 pixels at size 20 is 300 / 11.2, so 26.
  const float count = std::floor(width_px / (size_px * average_advance_em));
  return count < 1.0f ? 1 : static_cast<std::size_t>(count);
}

WrappedText wrap_text(std::string_view text, std::size_t max_chars) {
  WrappedText wrapped;
  max_chars = std::max<std::size_t>(1, max_chars);
  for (std::size_t line = 0; line < WrappedText::max_lines; ++line) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) break;
    if (text.size() <= max_chars) {
      wrapped.add(text);
      break;
    }
    const std::size_t end = break_at(text, max_chars);
    wrapped.add(text.substr(0, end));
    text.remove_prefix(end);
  }
  return wrapped;
}

}  // namespace bv
