#pragma once
// PNG decoding into screen images (8-bit RGBA, rows top to bottom), for showing what was shared
// and for comparing with what was drawn. The header is checked here, before libpng sees the
// bytes: an image larger than `largest_image_side` (core/limits.h) on either side, or a file
// larger than `largest_png_file_bytes`, is refused before anything is allocated for it.
// Stateless: any thread may decode.
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/result.h"
#include "core/services/screen.h"

namespace bv {

// The image, or what keeps it from being read ("not a PNG", "its header says 100000x100000 ...").
Result<Image> decode_png(std::span<const std::uint8_t> bytes);
// The same for a file; the problem names the file.
Result<Image> read_png_file(const std::filesystem::path& path);

}  // namespace bv
