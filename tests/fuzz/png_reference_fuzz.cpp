// The PNG reader as `expect screenshot` uses it: the reference decoded with the reader's own
// header checks, then compared with a frame of its size and with one of another size.
#include "image/png_decoder.h"
#include "image/screenshot_compare.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bv::Result<bv::Image> reference = bv::decode_png({data, size});
  if (!reference) return 0;
  const bv::Image& image = *reference;
  const bv::Image same(image.width(), image.height());
  (void)bv::compare_screenshot(same, image, bv::ScreenshotTolerance{});
  (void)bv::compare_screenshot(bv::Image(3, 2), image, bv::ScreenshotTolerance{});
  return 0;
}
