#pragma once
// Comparing a frame as drawn with a reference image, for `expect screenshot`: a pixel differs
// when one of its channels (red, green, blue, alpha) is further than the tolerance from the
// reference's; the images match when no more than the allowed share of pixels differ. The
// difference image shows the actual frame faded to grey with every differing pixel in red.
// Pure.
#include <cstdint>
#include <optional>
#include <string>

#include "core/services/screen.h"

namespace bv {

struct ScreenshotTolerance {
  int channel = 0;             // 0 ... 255
  double share_percent = 0.0;  // of all pixels, 0 ... 100
};

struct ScreenshotComparison {
  bool same_size = true;
  std::int64_t differing = 0;  // pixels beyond the channel tolerance
  std::int64_t pixels = 0;
  int largest_difference = 0;  // of any channel
  bool matches = false;
  Image difference{1, 1};
};

ScreenshotComparison compare_screenshot(const Image& actual, const Image& reference,
                                        const ScreenshotTolerance& tolerance);

// "CHANNELS [SHARE%]" as a script writes it; nothing when the words are not that.
std::optional<ScreenshotTolerance> parse_tolerance(const std::string* channel,
                                                   const std::string* share);

}  // namespace bv
