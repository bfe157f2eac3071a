/*
 * Resizes images by averaging boxes of source pixels. Each axis is first cut into one source span
 * per target column or row, and scaled_image then averages, channel by channel, the box where a
 * row span meets a column span. fitted_size touches no pixels: it works out a size that a caller
 * can pass on as the target's.
 */
#include "image/image_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bv {
namespace {

// The source span [first, last) a target cell covers, never empty.
struct Span {
  int first = 0;
  int last = 1;
};

// Spans are rounded outwards, so neighbours may share a pixel: 5 to 2 has step 2.5 and gives [0,3)
// and [2,5). Enlarging repeats pixels: 2 to 4 gives [0,1), [0,1), [1,2), [1,2).
std::vector<Span> spans(int source_size, int target_size) {
  std::vector<Span> out(static_cast<std::size_t>(target_size));
  const double step = static_cast<double>(source_size) / static_cast<double>(target_size);
  for (int i = 0; i < target_size; ++i) {
    const int first = std::min(source_size - 1, static_cast<int>(std::floor(i * step)));
    // At least one pixel per span keeps the divisor in scaled_image above zero.
    const int last =
        std::max(first + 1, std::min(source_size, static_cast<int>(std::ceil((i + 1) * step))));
    out[static_cast<std::size_t>(i)] = {first, last};
  }
  return out;
}

}  // namespace

Image scaled_image(const Image& source, int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  Image target(width, height);
  if (source.width() <= 0 || source.height() <= 0) return target;
  const std::vector<Span> columns = spans(source.width(), width);
  const std::vector<Span> rows = spans(source.height(), height);
  const std::uint8_t* in = source.pixels().data();
  std::uint8_t* out = target.pixels().data();
  const auto stride = static_cast<std::size_t>(source.width()) * 4;
  for (const Span& row : rows) {
    for (const Span& column : columns) {
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (int y = row.first; y < row.last; ++y) {
        const std::uint8_t* pixel =
            in + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(column.first) * 4;
        for (int x = column.first; x < column.last; ++x, pixel += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += pixel[c];
        }
      }
      const auto count =
          static_cast<std::uint32_t>((row.last - row.first) * (column.last - column.first));
      // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
      for (int c = 0; c < 4; ++c) *out++ = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return target;
}

ScreenSize fitted_size(ScreenSize image, int box_width, int box_height) {
  if (image.width <= 0 || image.height <= 0) return {1, 1};
  // The tighter side decides: 1080x1920 in 300x300 scales by 0.15625, giving 169x300.
  const double scale = std::min(static_cast<double>(box_width) / image.width,
                                static_cast<double>(box_height) / image.height);
  return {std::max(1, static_cast<int>(std::lround(image.width * scale))),
          std::max(1, static_cast<int>(std::lround(image.height * scale)))};
}

}  // namespace bv
