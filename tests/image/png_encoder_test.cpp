// PNG encoding: every image decodes back, with libpng's simplified API, to the very same pixels.
#include "image/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace bv {
namespace {

// Checks encode_png and write_png_file by means that do not depend on them: libpng decodes what
// was encoded, and a local CRC checks the chunks. Most pixel tests go through expect_round_trip,
// which encodes, decodes and compares byte by byte, often on repeatable noise. The file tests each
// work in a TempDir and look both at the text of the failed Result and at what is left on disk.
// The write-limit test changes state of the whole process and has to put it back for the tests
// after it.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Decodes with libpng's simplified API into 8-bit RGBA; fails the test on any libpng error.
Decoded decode(const std::vector<std::uint8_t>& png) {
  // The simplified API wants the struct zeroed and its version set before the first call, and
  // refuses a version it does not know.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
    ADD_FAILURE() << "libpng cannot read the header: " << image.message;
    return {};
  }
  // Set after the header is read, because that call fills in the file's own format. From here
  // PNG_IMAGE_SIZE counts four bytes a pixel: 33x7 gives 924.
  image.format = PNG_FORMAT_RGBA;
  Decoded out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without padding, the layout the comparison with Image
  // relies on. No background is needed since the output keeps its alpha.
  if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << "libpng cannot read the image: " << image.message;
    png_image_free(&image);
    return {};
  }
  return out;
}

// Compares every pixel, reporting the first few that differ by position.
void expect_round_trip(const Image& image) {
  const std::vector<std::uint8_t> png = encode_png(image);
  const Decoded back = decode(png);
  // These checks come before the loop because it uses positions in back.rgba to index the image's
  // pixels. A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_EQ(back.width, image.width());
  ASSERT_EQ(back.height, image.height());
  ASSERT_EQ(back.rgba.size(), image.pixels().size());
  int reported = 0;
  // Five reports are enough: a badly broken 1080x1920 image could otherwise print over eight
  // million.
  for (std::size_t i = 0; i < back.rgba.size() && reported < 5; ++i) {
    if (back.rgba[i] != image.pixels()[i]) {
      // In an image 7 wide, byte 46 is channel 2 of pixel 11, which is at (4, 1).
      const std::size_t pixel = i / 4;
      ADD_FAILURE() << image.width() << "x" << image.height() << ": pixel ("
                    << pixel % static_cast<std::size_t>(image.width()) << ", "
                    << pixel / static_cast<std::size_t>(image.width()) << ") channel " << i % 4
                    << " is " << int{back.rgba[i]} << ", was " << int{image.pixels()[i]};
      ++reported;
    }
  }
}

// A xorshift generator, so a seed gives the same bytes on every platform. The seed must not be
// zero: the shifts and xors would keep the state at zero for good.
struct Rng {
  std::uint64_t state;
  std::uint8_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint8_t>(state >> 56);
  }
};

// Fills all four channels, alpha included, so transparent and half-transparent pixels occur as
// well. The same size and seed repeat the same image.
Image noise_image(int width, int height, std::uint64_t seed) {
  Image image(width, height);
  Rng rng{seed};
  for (auto& byte : image.pixels()) {
    byte = rng.next();
  }
  return image;
}

// PNG integers have their most significant byte first: 0, 0, 0, 33 reads as 33. The caller must
// make sure that four bytes are there from at onwards.
std::uint32_t read_u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// The PNG CRC-32, bit by bit: independent of the encoder's.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) {
      // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is mixed
      // in only when the bit shifted out was 1.
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take raw bytes and skip no whitespace. A file that cannot be opened
  // gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using test::TempDir;

TEST(EncodePng, OnePixelImagesRoundTrip) {
  const std::array<std::array<std::uint8_t, 4>, 5> pixels = {
      {{0, 0, 0, 0}, {255, 255, 255, 255}, {12, 200, 99, 255}, {255, 0, 0, 1}, {1, 2, 3, 128}}};
  for (const auto& pixel : pixels) {
    Image image(1, 1);
    std::copy(pixel.begin(), pixel.end(), image.pixels().begin());
    expect_round_trip(image);
  }
}

TEST(EncodePng, OddSizesRoundTrip) {
  for (int width : {1, 2, 3, 5, 7, 13, 101, 1079}) {
    for (int height : {1, 2, 3, 17}) {
      // The seed depends on the width alone, so for one width a shorter image is the beginning of
      // a taller one.
      expect_round_trip(noise_image(width, height, 0x1234u + static_cast<std::uint64_t>(width)));
    }
  }
}

TEST(EncodePng, GradientRoundTrips) {
  Image image(256, 97);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      std::uint8_t* p = &image.pixels()[(static_cast<std::size_t>(y) * 256 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      // Spreads the 97 rows over the full range: row 0 gives 0, row 48 gives 127, row 96 gives
      // 255.
      p[1] = static_cast<std::uint8_t>(y * 255 / 96);
      p[2] = static_cast<std::uint8_t>((x + y) / 2);
      p[3] = 255;
    }
  }
  expect_round_trip(image);
}

// Every alpha with colours under it, transparent pixels too: nothing premultiplied or dropped.
TEST(EncodePng, FullAlphaRangeRoundTrips) {
  Image image(256, 4);
  for (int y = 0; y < 4; ++y) {
    for (int a = 0; a < 256; ++a) {
      std::uint8_t* p = &image.pixels()[(static_cast<std::size_t>(y) * 256 + a) * 4];
      p[0] = static_cast<std::uint8_t>(255 - a);
      // The cast wraps modulo 256: a = 255 in row 3 gives 1935, stored as 143.
      p[1] = static_cast<std::uint8_t>(a * 7 + y * 50);
      p[2] = static_cast<std::uint8_t>(y * 80);
      p[3] = static_cast<std::uint8_t>(a);
    }
  }
  expect_round_trip(image);
}

// Two extremes for the compressor at full screen size: one colour shrinks to very little, while
// noise hardly shrinks at all.
TEST(EncodePng, FlatAndNoisyScreensRoundTrip) {
  Image flat(1080, 1920);
  for (std::size_t i = 0; i < flat.pixels().size(); i += 4) {
    flat.pixels()[i] = 18;
    flat.pixels()[i + 1] = 20;
    flat.pixels()[i + 2] = 26;
    flat.pixels()[i + 3] = 255;
  }
  expect_round_trip(flat);
  expect_round_trip(noise_image(1080, 1920, 99));
}

TEST(EncodePng, WritesSignatureRgba8HeaderAndValidChunks) {
  const std::vector<std::uint8_t> png = encode_png(noise_image(33, 7, 5));
  const std::vector<std::uint8_t> signature = {137, 80, 78, 71, 13, 10, 26, 10};
  ASSERT_GE(png.size(), 8u);
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));

  std::vector<std::string> types;
  // A chunk is length, type, data and CRC, so it takes 12 bytes more than its data. The walk
  // starts after the 8-byte signature; IHDR with 13 data bytes moves it from 8 to 33.
  for (std::size_t at = 8; at < png.size();) {
    // This and the next assertion keep a wrong length from sending the reads past the end of the
    // vector.
    ASSERT_LE(at + 12, png.size());
    const std::uint32_t length = read_u32(png, at);
    ASSERT_LE(at + 12 + length, png.size());
    types.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the size length + 4.
    EXPECT_EQ(read_u32(png, at + 8 + length), crc32(&png[at + 4], length + 4)) << types.back();
    at += 12 + length;
  }
  // The list is exact: an extra ancillary chunk or image data split over two IDATs fails here too.
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(read_u32(png, 8), 13u);   // IHDR length
  EXPECT_EQ(read_u32(png, 16), 33u);  // width
  EXPECT_EQ(read_u32(png, 20), 7u);   // height
  EXPECT_EQ(png[24], 8);              // bit depth
  EXPECT_EQ(png[25], 6);              // colour type: RGBA
  EXPECT_EQ(png[28], 0);              // no interlace
}

TEST(EncodePng, PointerOverloadMatchesImageOverload) {
  const Image image = noise_image(19, 11, 7);
  // The pointer overload is told no buffer size, so the caller owes it width * height * 4 bytes,
  // 836 here.
  EXPECT_EQ(encode_png(19, 11, image.pixels().data()), encode_png(image));
}

TEST(EncodePng, RejectsEmptyOrMissingPixels) {
  const std::uint8_t pixel[4] = {1, 2, 3, 4};
  // Each of these four calls has one bad argument and good ones beside it, so the throw can only
  // be due to that one.
  EXPECT_THROW(encode_png(0, 1, pixel), std::invalid_argument);
  EXPECT_THROW(encode_png(1, 0, pixel), std::invalid_argument);
  EXPECT_THROW(encode_png(-3, 2, pixel), std::invalid_argument);
  EXPECT_THROW(encode_png(1, 1, nullptr), std::invalid_argument);
  EXPECT_THROW(encode_png(Image(0, 0)), std::invalid_argument);

  Image short_of_pixels(4, 4);
  // 63 bytes where 4x4 pixels need 64: encoding by the stated size would read past the end.
  short_of_pixels.pixels().resize(4 * 4 * 4 - 1);
  EXPECT_THROW(encode_png(short_of_pixels), std::invalid_argument);
}

TEST(WritePngFile, WritesTheEncodedBytesAndReplacesAnOldFile) {
  TempDir dir;
  const auto path = dir.path() / "shot.png";
  {
    // The enclosing block closes the stream, so the old content is on disk before write_png_file
    // opens the path.
    std::ofstream old(path, std::ios::binary);
    old << std::string(1 << 20, 'x');  // longer than the PNG: it must be truncated
  }
  const Image image = noise_image(40, 30, 11);
  const Result<> written = write_png_file(image, path);
  ASSERT_TRUE(written) << written.problem().what;
  const std::vector<std::uint8_t> bytes = read_file(path);
  // Encoding the image a second time must give the same bytes, so this also relies on the encoder
  // being deterministic.
  EXPECT_EQ(bytes, encode_png(image));
  EXPECT_EQ(decode(bytes).rgba, image.pixels());
}

TEST(WritePngFile, ReportsAMissingDirectory) {
  TempDir dir;
  const auto path = dir.path() / "missing" / "shot.png";
  const Result<> written = write_png_file(noise_image(2, 2, 1), path);
  ASSERT_FALSE(written);
  // A reference into written, which has to outlive it.
  const std::string& error = written.problem().what;
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(WritePngFile, ReportsADirectoryInTheWay) {
  TempDir dir;
  const Result<> written = write_png_file(noise_image(2, 2, 1), dir.path());
  ASSERT_FALSE(written);
  const std::string& error = written.problem().what;
  EXPECT_NE(error.find(dir.path().string()), std::string::npos) << error;
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
  // The directory is empty, so a clean-up that removed the target after a failure would really
  // delete it.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST(WritePngFile, ReportsAReadOnlyDirectory) {
  TempDir dir;
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root passes this check whatever the mode bits say. The permissions go back first because
  // GTEST_SKIP returns from the test.
  if (::access(dir.path().c_str(), W_OK) == 0) {
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    GTEST_SKIP() << "running as root: permissions do not stop writes";
  }
  const Result<> written = write_png_file(noise_image(2, 2, 1), dir.path() / "shot.png");
  ASSERT_FALSE(written);
  const std::string& error = written.problem().what;
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
}

// The open succeeds and the write fails (the file-size limit): the error is reported and the
// partial file removed.
TEST(WritePngFile, ReportsAFailedWriteAndRemovesThePartialFile) {
  TempDir dir;
  const auto path = dir.path() / "shot.png";
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 1000;  // below the PNG's size; raising it back needs no privilege
  // By default SIGXFSZ ends the whole test program. Ignoring it must come before the limit is
  // lowered.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of a signal
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Result<> written = write_png_file(noise_image(300, 300, 3), path);
  // The limit holds for every file the process writes, so it is lifted before the result is
  // checked: a failed ASSERT would leave the test with it still in force.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, old_handler);
  ASSERT_FALSE(written);
  const std::string& error = written.problem().what;
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A device that fails every write is reported and never removed. A private copy of /dev/full
// (char 1:7) in the temp directory, so a regression can delete nothing of the machine's.
TEST(WritePngFile, ReportsAFailedWriteAndLeavesADeviceAlone) {
  TempDir dir;
  const auto device = dir.path() / "full";
  if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (needs root)";
  }
  // Opening the device succeeds and writing to it gives ENOSPC, so this takes the failed-write
  // path, not the failed-open one.
  const Result<> written = write_png_file(noise_image(300, 300, 3), device);
  ASSERT_FALSE(written);
  const std::string& error = written.problem().what;
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_character_file(device));
}

TEST(WritePngFile, ReportsAnImageItCannotEncode) {
  TempDir dir;
  const auto path = dir.path() / "empty.png";
  // encode_png throws for this image, and write_png_file has to turn that into a failed Result and
  // leave no file behind.
  const Result<> written = write_png_file(Image(0, 0), path);
  ASSERT_FALSE(written);
  const std::string& error = written.problem().what;
  EXPECT_NE(error.find("positive"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace bv
