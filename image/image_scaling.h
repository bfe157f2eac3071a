#pragma once
// Shrinking screen images for previews and small snapshots: each target pixel is the average of
// the source pixels it covers, so text and edges stay smooth at any ratio. Stateless: any thread.
#include "core/services/screen.h"

namespace bv {

// `width` x `height` (each at least 1); no larger than the source is sensible, but any size works.
Image scaled_image(const Image& source, int width, int height);

// The largest rectangle of the image's proportions that fits `box_width` x `box_height`, at
// least 1 x 1.
ScreenSize fitted_size(ScreenSize image, int box_width, int box_height);

}  // namespace bv
