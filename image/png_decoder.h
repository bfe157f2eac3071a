#pragma once
// PNG decoding into screen images (8-bit RGBA, rows top to bottom), for showing what was shared
// and for checking what was written. Stateless: any thread may decode.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "core/services/screen.h"

namespace bv {

// Nothing when the bytes are not a PNG the decoder can read.
std::unique_ptr<Image> decode_png(std::span<const std::uint8_t> bytes);
// The same for a file; nothing when it cannot be read.
std::unique_ptr<Image> read_png_file(const std::filesystem::path& path);

}  // namespace bv
