/*
 * Turns PNG bytes, from memory or from a file, into an RGBA image or a problem saying why not.
 * decode_png reads the size from the header itself and lets libpng parse the data after that size
 * has passed the limits. read_png_file loads the whole file, hands it to decode_png and puts the
 * path on any problem that comes back.
 */
#include "image/png_decoder.h"

#include <png.h>

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/limits.h"

namespace bv {
namespace {

constexpr std::uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Each byte is widened before its shift, as a top byte of 128 or more would overflow an int. Bytes
// 0, 0, 4, 56 give 1080.
std::uint32_t big_endian(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

Result<Image> decode_png(std::span<const std::uint8_t> bytes) {
  // The signature, then IHDR first with its 13 bytes: width and height, big-endian.
  constexpr std::size_t header_end = 8 + 8 + 13;
  // The length test has to come first: the other tests and the two size reads below index into the
  // header without checking again.
  if (bytes.size() < header_end || !std::equal(signature, signature + 8, bytes.begin()) ||
      big_endian(bytes.data() + 8) != 13 ||
      std::string_view(reinterpret_cast<const char*>(bytes.data() + 12), 4) != "IHDR") {
    return Problem::invalid("not a PNG file");
  }
  const std::uint32_t width = big_endian(bytes.data() + 16);
  const std::uint32_t height = big_endian(bytes.data() + 20);
  if (width == 0 || height == 0 || width > largest_image_side || height > largest_image_side) {
    return Problem::invalid("its header says " + std::to_string(width) + "x" +
                            std::to_string(height) + "; an image is 1 ... " +
                            std::to_string(largest_image_side) + " pixels each way");
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // The image below is sized from the header fields while libpng writes by its own width and
  // height, so the two must agree or the write could run past the buffer.
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0 ||
      png.width != width || png.height != height) {
    png_image_free(&png);
    return Problem::invalid("not a PNG this build reads");
  }
  // Set between begin and finish: libpng then converts whatever the file stores to four 8-bit
  // channels, the layout of the image's buffer. The row stride of 0 passed below means rows
  // without padding.
  png.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(width), static_cast<int>(height));
  // finish_read frees libpng's state whether it succeeds or not.
  if (png_image_finish_read(&png, nullptr, image.pixels().data(), 0, nullptr) == 0) {
    return Problem::invalid("a damaged PNG");
  }
  return image;
}

Result<Image> read_png_file(const std::filesystem::path& path) {
  const auto named = [&path](std::string what) {
    return Problem{path.string(), {}, std::move(what), Problem::Kind::invalid};
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return named("cannot be read");
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return named("cannot be read: " + ec.message());
  if (size > largest_png_file_bytes) {
    return named("is " + std::to_string(size) + " bytes, more than a PNG of the largest image " +
                 "takes (" + std::to_string(largest_png_file_bytes) + ")");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a file that became shorter after its size was taken. An empty file gets through here
  // and is refused by decode_png for its length.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return named("cannot be read whole");
  Result<Image> decoded = decode_png(bytes);
  if (!decoded) return named(decoded.problem().what);
  return decoded;
}

}  // namespace bv
