/*
 * Compares two images pixel by pixel, and reads the tolerance for that from text. One pass over
 * the pixels counts those beyond the channel tolerance, tracks the largest difference and paints
 * the difference image; the count is then held against the allowed share. Images of different
 * sizes never reach that pass.
 */
#include "image/screenshot_compare.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace bv {

ScreenshotComparison compare_screenshot(const Image& actual, const Image& reference,
                                        const ScreenshotTolerance& tolerance) {
  ScreenshotComparison result;
  result.pixels = static_cast<std::int64_t>(actual.width()) * actual.height();
  result.difference = Image(actual.width(), actual.height());
  // Every pixel counts as differing and `matches` keeps its false, so even a share of 100% does
  // not let a wrong size pass.
  if (actual.width() != reference.width() || actual.height() != reference.height()) {
    result.same_size = false;
    result.differing = result.pixels;
    return result;
  }
  const auto& a = actual.pixels();
  const auto& r = reference.pixels();
  auto& d = result.difference.pixels();
  for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
    int largest = 0;
    for (std::size_t c = 0; c < 4; ++c) largest = std::max(largest, std::abs(a[i + c] - r[i + c]));
    result.largest_difference = std::max(result.largest_difference, largest);
    if (largest > tolerance.channel) {
      ++result.differing;
      d[i] = 255;
      d[i + 1] = 0;
      d[i + 2] = 0;
    } else {
      // The weights add up to 100, so brightness stays within 0 ... 255 and is then squeezed into
      // 200 ... 255: black becomes 200, white 255. That keeps the frame pale behind the red.
      const auto grey = static_cast<std::uint8_t>(
          200 + (a[i] * 30 + a[i + 1] * 59 + a[i + 2] * 11) / 100 * 55 / 255);
      d[i] = d[i + 1] = d[i + 2] = grey;
    }
    d[i + 3] = 255;
  }
  // Not rounded: 0.1% of 1080x1920 allows 2073.6 pixels, so 2073 differing match and 2074 do not.
  const double allowed = static_cast<double>(result.pixels) * tolerance.share_percent / 100.0;
  result.matches = static_cast<double>(result.differing) <= allowed;
  return result;
}

// A null word keeps that field's default of 0; a word that is present must parse to its last
// character, so "8x" is refused.
std::optional<ScreenshotTolerance> parse_tolerance(const std::string* channel,
                                                   const std::string* share) {
  ScreenshotTolerance tolerance;
  if (channel != nullptr) {
    int value = -1;
    const char* end = channel->data() + channel->size();
    const auto [stop, error] = std::from_chars(channel->data(), end, value);
    if (error != std::errc() || stop != end || value < 0 || value > 255) return std::nullopt;
    tolerance.channel = value;
  }
  if (share != nullptr) {
    if (share->size() < 2 || share->back() != '%') return std::nullopt;
    double value = -1.0;
    const char* end = share->data() + share->size() - 1;
    const auto [stop, error] = std::from_chars(share->data(), end, value);
    // Written as a negated range so that "nan", which from_chars accepts, fails too.
    if (error != std::errc() || stop != end || !(value >= 0.0 && value <= 100.0))
      return std::nullopt;
    tolerance.share_percent = value;
  }
  return tolerance;
}

}  // namespace bv
