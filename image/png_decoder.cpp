#include "image/png_decoder.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace bv {

std::unique_ptr<Image> decode_png(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) return nullptr;
  png.format = PNG_FORMAT_RGBA;
  auto image = std::make_unique<Image>(static_cast<int>(png.width), static_cast<int>(png.height));
  // finish_read frees libpng's state whether it succeeds or not.
  if (png_image_finish_read(&png, nullptr, image->pixels().data(), 0, nullptr) == 0) {
    return nullptr;
  }
  return image;
}

std::unique_ptr<Image> read_png_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return decode_png(bytes);
}

}  // namespace bv
