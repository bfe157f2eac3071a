// Comparing a frame with its reference: per-channel tolerance, the share of pixels allowed to
// differ, a size mismatch, and a difference image that marks exactly the differing pixels.
#include "image/screenshot_compare.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

// Fills every byte, so alpha gets the same value as the colour channels: a pixel takes four bytes,
// and value 0 gives transparent black.
Image filled(int width, int height, std::uint8_t value) {
  Image image(width, height);
  std::fill(image.pixels().begin(), image.pixels().end(), value);
  return image;
}

TEST(CompareScreenshot, ToleranceAndShareDecide) {
  const Image reference = filled(10, 10, 100);
  Image actual = reference;
  // Three pixels of 100 differ, a share of exactly 3 percent, so the rows can test both sides of
  // it.
  for (int pixel = 0; pixel < 3; ++pixel) actual.pixels()[pixel * 4 + 1] = 110;  // green +10
  struct Row {
    const char* name;
    ScreenshotTolerance tolerance;
    std::int64_t differing;
    bool matches;
  };
  // Both limits are inclusive: a difference of 10 passes a channel tolerance of 10 but not 9, and
  // a share of 3 percent passes 3.0 but not 2.9.
  const Row rows[] = {
      {"Exact", {0, 0.0}, 3, false},          {"WithinTheChannelTolerance", {10, 0.0}, 0, true},
      {"JustBeyondIt", {9, 0.0}, 3, false},   {"WithinTheShare", {0, 3.0}, 3, true},
      {"BeyondTheShare", {0, 2.9}, 3, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ScreenshotComparison result = compare_screenshot(actual, reference, row.tolerance);
    EXPECT_EQ(result.differing, row.differing);
    EXPECT_EQ(result.matches, row.matches);
    // The largest difference is reported before tolerance is applied, so it stays 10 even in the
    // row that counts no differing pixel.
    EXPECT_EQ(result.largest_difference, 10);
  }
}

TEST(CompareScreenshot, TheDifferenceImageMarksTheDifferingPixelsRed) {
  const Image reference = filled(4, 1, 0);
  Image actual = reference;
  // Only alpha changes, which proves that alpha is compared like the colour channels.
  actual.pixels()[2 * 4 + 3] = 255;  // alpha of the third pixel
  const ScreenshotComparison result = compare_screenshot(actual, reference, {});
  const auto& d = result.difference.pixels();
  for (int pixel = 0; pixel < 4; ++pixel) {
    SCOPED_TRACE(pixel);
    const bool red = d[pixel * 4] == 255 && d[pixel * 4 + 1] == 0 && d[pixel * 4 + 2] == 0;
    EXPECT_EQ(red, pixel == 2);
  }
}

TEST(CompareScreenshot, ADifferentSizeNeverMatches) {
  // The tolerance would accept any pixel values at all, leaving the size as the only reason to
  // fail.
  const ScreenshotComparison result =
      compare_screenshot(filled(4, 4, 0), filled(4, 5, 0), {255, 100.0});
  EXPECT_FALSE(result.same_size);
  EXPECT_FALSE(result.matches);
}

TEST(ParseTolerance, ReadsChannelsAndAPercentage) {
  const std::string two = "2", share = "0.5%", big = "256", bare = "0.5", over = "101%";
  EXPECT_EQ(parse_tolerance(&two, &share)->channel, 2);
  EXPECT_DOUBLE_EQ(parse_tolerance(&two, &share)->share_percent, 0.5);
  EXPECT_EQ(parse_tolerance(nullptr, nullptr)->channel, 0);
  // 256 is one more than a byte channel can differ by; the next two fail for a missing percent
  // sign and a share above 100.
  EXPECT_FALSE(parse_tolerance(&big, nullptr));
  EXPECT_FALSE(parse_tolerance(&two, &bare));
  EXPECT_FALSE(parse_tolerance(&two, &over));
}

}  // namespace
}  // namespace bv
