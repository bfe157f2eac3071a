// PNG decoding checks the header itself before libpng allocates anything: sizes past the largest
// image and files past the largest PNG are refused with what they claim; the largest image reads.
#include "image/png_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/limits.h"
#include "image/png_encoder.h"
#include "tests/support/temp_dir.h"

namespace bv {
namespace {

std::vector<std::uint8_t> png_of(int width, int height) {
  Image image(width, height);
  for (std::size_t i = 0; i < image.pixels().size(); ++i)
    image.pixels()[i] = static_cast<std::uint8_t>(i * 7);
  return encode_png(image);
}

// The header's width or height, rewritten in an otherwise good file (libpng would then read
// as far as its own checks go).
std::vector<std::uint8_t> claiming(std::vector<std::uint8_t> png, std::uint32_t width,
                                   std::uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return png;
}

TEST(DecodePng, RefusesWhatTheHeaderClaimsBeforeDecoding) {
  const std::vector<std::uint8_t> good = png_of(4, 3);
  struct Row {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* problem;
  };
  const std::vector<Row> rows = {
      {"empty", {}, "not a PNG file"},
      {"cut in the header", {good.begin(), good.begin() + 20}, "not a PNG file"},
      {"no signature", {good.begin() + 1, good.end()}, "not a PNG file"},
      {"wider than any screen", claiming(good, largest_image_side + 1, 3),
       "its header says 4097x3; an image is 1 ... 4096 pixels each way"},
      {"taller than any screen", claiming(good, 4, 100000), "its header says 4x100000"},
      {"as wide as an unsigned int", claiming(good, 0xffffffffu, 1), "says 4294967295x1"},
      {"no pixels", claiming(good, 0, 3), "its header says 0x3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Result<Image> decoded = decode_png(row.bytes);
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.problem().what.find(row.problem), std::string::npos)
        << decoded.problem().what;
  }
}

TEST(DecodePng, ReadsTheLargestImageAndTheSmallest) {
  for (const auto& [width, height] : {std::pair{largest_image_side, 2}, std::pair{1, 1}}) {
    const Result<Image> decoded = decode_png(png_of(width, height));
    ASSERT_TRUE(decoded) << decoded.problem().what;
    EXPECT_EQ(decoded->width(), width);
    EXPECT_EQ(decoded->pixels()[3], 21);
  }
}

// A file larger than any PNG of the largest image is not read at all (a sparse file: instant).
TEST(ReadPngFile, RefusesAFileLargerThanTheLargestPng) {
  test::TempDir dir;
  const auto path = dir.write("huge.png", "");
  std::filesystem::resize_file(path, largest_png_file_bytes + 1);
  const Result<Image> read = read_png_file(path);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.problem().file, path.string());
  EXPECT_EQ(read.problem().what,
            "is 75497473 bytes, more than a PNG of the largest image takes (75497472)");
  std::filesystem::resize_file(path, largest_png_file_bytes);
  EXPECT_EQ(read_png_file(path).problem().what, "not a PNG file");
}

}  // namespace
}  // namespace bv
