// PNG encoder: a hand-written PNG container (signature, IHDR, IDAT, IEND) around one zlib stream
// from libdeflate at level 1, each row filtered with "Up" (row 0: "None").
//
// Why this one, not libpng: both were measured on 1080x1920 screens (docs/performance.md, "PNG
// encoding"; medians). libpng tuned for speed (filter Up, zlib level 1: its fastest setting) was
// a little faster on the flat app screen, 26 ms against 30 ms here, both within the 40 ms
// budget; but with a photo on the screen it took 60 ms against 34 ms, on noise 208 ms against
// 78 ms, and its files were up to 11% larger. Photos, grain and dithered gradients push real
// screens that way, so this encoder has the lower worst case.
#include "image/png_encoder.h"

#include <libdeflate.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "core/output_file.h"

namespace bv {
namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr int kCompressionLevel = 1;  // 1-3 measured; 1 was both the fastest and the smallest
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kFilterUp = 2;
// A chunk's length field holds at most 2^31 - 1. Only images far past any screen size ever
// need more than one IDAT chunk.
constexpr std::size_t kMaxChunkData = 0x7FFFFFFF;
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

void put_u32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

// Writes one chunk at `out` and returns the byte after it.
std::uint8_t* put_chunk(std::uint8_t* out, const char (&type)[5], const std::uint8_t* data,
                        std::size_t size) {
  put_u32(out, static_cast<std::uint32_t>(size));
  std::memcpy(out + 4, type, 4);
  if (size != 0) {
    std::memcpy(out + 8, data, size);
  }
  put_u32(out + 8 + size, libdeflate_crc32(0, out + 4, size + 4));
  return out + kChunkOverhead + size;
}

// An uninitialised buffer for one encode. A large one is aligned to 2 MiB and asks Linux for
// transparent huge pages: touching 8 MB fresh in 4 KiB pages costs about 2000 page faults, which
// measured 6-7 ms of the app screen's 37 ms. Where there are no huge pages the hint does nothing.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct AlignedDelete {
  std::align_val_t alignment;
  void operator()(std::uint8_t* data) const noexcept { ::operator delete[](data, alignment); }
};
using Buffer = std::unique_ptr<std::uint8_t[], AlignedDelete>;

Buffer make_buffer(std::size_t size, bool huge_pages = true) {
  if (size < kHugePage || !huge_pages) {
    const std::align_val_t alignment{alignof(std::max_align_t)};
    return {static_cast<std::uint8_t*>(::operator new[](size, alignment)), {alignment}};
  }
  if (size > std::numeric_limits<std::size_t>::max() - kHugePage) {
    throw std::length_error("encode_png: image too large");
  }
  const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
  const std::align_val_t alignment{kHugePage};
  Buffer buffer(static_cast<std::uint8_t*>(::operator new[](rounded, alignment)), {alignment});
#ifdef MADV_HUGEPAGE
  ::madvise(buffer.get(), rounded, MADV_HUGEPAGE);  // only a hint: failure changes nothing
#endif
  return buffer;
}

// The "Up" filter: each byte minus the byte above it. __restrict lets it vectorise at -O2 too.
void filter_up(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above,
               std::uint8_t* __restrict out, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
  }
}

}  // namespace

std::vector<std::uint8_t> encode_png(int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("encode_png: width and height must be positive, got " +
                                std::to_string(width) + "x" + std::to_string(height));
  }
  if (rgba == nullptr) {
    throw std::invalid_argument("encode_png: no pixels");
  }
  const auto rows = static_cast<std::size_t>(height);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const std::size_t filtered_stride = stride + 1;  // the filter type byte, then the row
  if (filtered_stride > std::numeric_limits<std::size_t>::max() / rows) {
    throw std::length_error("encode_png: image too large");
  }
  const std::size_t filtered_size = filtered_stride * rows;

  // Filter every row into one buffer: libdeflate compresses a whole buffer at once. Every byte
  // is written below.
  Buffer filtered = make_buffer(filtered_size);
  filtered[0] = kFilterNone;
  std::memcpy(&filtered[1], rgba, stride);
  for (std::size_t y = 1; y < rows; ++y) {
    std::uint8_t* out = &filtered[y * filtered_stride];
    out[0] = kFilterUp;
    filter_up(rgba + y * stride, rgba + (y - 1) * stride, out + 1, stride);
  }

  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(kCompressionLevel));
  if (!compressor) {
    throw std::bad_alloc();
  }
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filtered_size);
  // Only the compressed bytes get touched, so in small pages: the untouched tail costs nothing,
  // where huge pages would make each touched 2 MB resident (a burst of shares holds it).
  Buffer zlib = make_buffer(bound, /*huge_pages=*/false);
  const std::size_t zlib_size =
      libdeflate_zlib_compress(compressor.get(), filtered.get(), filtered_size, zlib.get(), bound);
  if (zlib_size == 0) {  // cannot happen with a buffer of the bound's size
    throw std::runtime_error("encode_png: compression failed");
  }
  filtered.reset();

  const std::size_t idat_chunks = (zlib_size + kMaxChunkData - 1) / kMaxChunkData;
  std::vector<std::uint8_t> png(sizeof kSignature + (kChunkOverhead + 13) +
                                idat_chunks * kChunkOverhead + zlib_size + kChunkOverhead);
  std::uint8_t* out = png.data();
  std::memcpy(out, kSignature, sizeof kSignature);
  out += sizeof kSignature;

  std::uint8_t header[13];
  put_u32(header, static_cast<std::uint32_t>(width));
  put_u32(header + 4, static_cast<std::uint32_t>(height));
  header[8] = 8;   // bit depth
  header[9] = 6;   // colour type: RGBA
  header[10] = 0;  // compression: deflate
  header[11] = 0;  // filter method: adaptive (per-row filter types)
  header[12] = 0;  // no interlace
  out = put_chunk(out, "IHDR", header, sizeof header);

  std::size_t done = 0;
  do {
    const std::size_t piece = std::min(zlib_size - done, kMaxChunkData);
    out = put_chunk(out, "IDAT", zlib.get() + done, piece);
    done += piece;
  } while (done < zlib_size);
  put_chunk(out, "IEND", nullptr, 0);
  return png;
}

std::vector<std::uint8_t> encode_png(const Image& image) {
  if (image.width() > 0 && image.height() > 0) {
    const std::size_t expected =
        static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4;
    if (image.pixels().size() != expected) {
      throw std::invalid_argument("encode_png: a " + std::to_string(image.width()) + "x" +
                                  std::to_string(image.height()) + " image needs " +
                                  std::to_string(expected) + " bytes of pixels, it has " +
                                  std::to_string(image.pixels().size()));
    }
  }
  return encode_png(image.width(), image.height(), image.pixels().data());
}

Result<> write_png_file(const Image& image, const std::filesystem::path& path) {
  try {
    const std::vector<std::uint8_t> png = encode_png(image);
    return write_output_file(path, {reinterpret_cast<const char*>(png.data()), png.size()});
  } catch (const std::exception& e) {
    try {
      return Problem::failed("cannot write \"" + path.string() + "\": " + e.what());
    } catch (...) {  // out of memory for the message itself: a problem without words still tells
    }
  }
  return Problem{{}, {}, {}, Problem::Kind::failed};
}

}  // namespace bv
