#pragma once
// PNG encoding of screen images: 8-bit RGBA (colour type 6), no interlace, rows top to bottom.
//
// Tuned for speed over size: the budget is 40 ms for a 1080x1920 screen, so a share press does
// not freeze frames (figures in docs/performance.md, "PNG encoding"). Every call is independent
// and keeps no state, so any thread may encode.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/result.h"
#include "core/services/screen.h"

namespace bv {

// The whole PNG file. Throws std::invalid_argument when the width or the height is not positive,
// or the image's pixel buffer is not width * height * 4 bytes; std::bad_alloc when out of memory.
std::vector<std::uint8_t> encode_png(const Image& image);

// The same for width * height RGBA pixels at `rgba`, rows top to bottom, no padding between
// rows. Throws std::invalid_argument when the width or the height is not positive or `rgba` is
// null.
std::vector<std::uint8_t> encode_png(int width, int height, const std::uint8_t* rgba);

// Encodes the image and writes it to `path` through OutputFile (core/output_file.h): any
// file there is replaced only once the whole image is written, a link there is replaced, not
// followed. A failure is a problem naming the path and the reason. Never throws.
Result<> write_png_file(const Image& image, const std::filesystem::path& path);

}  // namespace bv
