#pragma once
// Line breaking for the overlays' longer texts (a prompt's message, a shared link), without
// measuring glyphs: a line holds about as many characters as the box's width allows at the text's
// size. Lines are views into the text, in a fixed array, so a frame's drawing allocates nothing.
// Plain values; any thread.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace bv {

class WrappedText {
 public:
  static constexpr std::size_t max_lines = 4;

  void add(std::string_view line) {
    if (m_count < max_lines) m_lines[m_count++] = line;
  }
  std::span<const std::string_view> lines() const { return {m_lines.data(), m_count}; }

 private:
  std::array<std::string_view, max_lines> m_lines{};
  std::size_t m_count = 0;
};

// About how many characters of DejaVu Sans at `size_px` fit across `width_px` (at least 1).
std::size_t characters_across(float width_px, float size_px);

// Breaks at spaces; a word longer than a line (a link) breaks after a '/' or before a '?' or '&'
// where it can, else at the line's length. What does not fit in max_lines is left out.
WrappedText wrap_text(std::string_view text, std::size_t max_chars);

}  // namespace bv
