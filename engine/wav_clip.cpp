#include "engine/wav_clip.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace bv {
namespace {

using Bytes = std::span<const unsigned char>;

// A clip longer than this is not a phone pad or a song loop; refusing it keeps garbage from
// asking for gigabytes.
constexpr std::uintmax_t max_file_bytes = std::uintmax_t{256} * 1024 * 1024;

constexpr std::uint16_t format_pcm = 0x0001;
constexpr std::uint16_t format_extensible = 0xFFFE;

std::uint16_t read_u16(Bytes bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t read_u32(Bytes bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

bool has_id(Bytes bytes, std::size_t at, std::string_view id) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (bytes[at + i] != static_cast<unsigned char>(id[i])) {
      return false;
    }
  }
  return true;
}

// A chunk id for an error message: printable ASCII as is, anything else as '?'.
std::string printable_id(Bytes bytes, std::size_t at) {
  std::string id;
  for (std::size_t i = 0; i < 4; ++i) {
    const unsigned char c = bytes[at + i];
    id += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  return id;
}

struct Format {
  int channels = 0;
  int sample_rate = 0;
  int bits_per_sample = 0;
};

// A chunk's body: where it starts in the file and how long it is.
struct Place {
  std::size_t at = 0;
  std::size_t size = 0;
};

struct Chunks {
  std::optional<Place> fmt;
  std::optional<Place> data;
};

Problem failure(std::string error) {
  return Problem::invalid(std::move(error));
}

// The bytes of a file in memory.
class MemoryBytes {
 public:
  explicit MemoryBytes(Bytes file) : m_file(file) {}
  std::size_t size() const { return m_file.size(); }
  // `count` bytes from `at`, which the caller keeps within the size; valid until the next call.
  Result<Bytes> at(std::size_t at, std::size_t count) { return m_file.subspan(at, count); }

 private:
  Bytes m_file;
};

// The bytes of a file read as the walk asks for them, a window at a time, so a header reading
// skips the samples and many small chunks still take few reads.
class FileBytes {
 public:
  FileBytes(std::ifstream& in, std::size_t size) : m_in(&in), m_size(size) {}
  std::size_t size() const { return m_size; }
  Result<Bytes> at(std::size_t at, std::size_t count) {
    if (at < m_window_at || at + count > m_window_at + m_window.size()) {
      constexpr std::size_t window_bytes = 64 * 1024;
      m_window.resize(std::min(m_size - at, std::max(count, window_bytes)));
      m_in->clear();
      m_in->seekg(static_cast<std::streamoff>(at));
      m_in->read(reinterpret_cast<char*>(m_window.data()),
                 static_cast<std::streamsize>(m_window.size()));
      if (m_in->gcount() != static_cast<std::streamsize>(m_window.size())) {
        m_window.clear();
        return failure("cannot read the file");
      }
      m_window_at = at;
    }
    return Bytes(m_window).subspan(at - m_window_at, count);
  }

 private:
  std::ifstream* m_in;
  std::size_t m_size;
  std::vector<unsigned char> m_window;
  std::size_t m_window_at = 0;
};

// Walks the chunks after the RIFF header in any order. The scan stops at the end of the RIFF
// body (or of the file, when the RIFF size claims more than there is); an unknown chunk cut off
// there ends the scan quietly, a cut-off fmt or data chunk is an error.
template <class Source>
Result<Chunks> find_chunks(Source& file, std::size_t riff_size) {
  Chunks chunks;
  const std::size_t riff_end = 8 + riff_size;
  const std::size_t end = riff_end >= 12 && riff_end <= file.size() ? riff_end : file.size();
  std::size_t at = 12;
  while (end - at >= 8) {
    const Result<Bytes> header = file.at(at, 8);
    if (!header) {
      return header.problem();
    }
    const std::size_t size = read_u32(*header, 4);
    const std::size_t body = at + 8;
    const bool is_fmt = has_id(*header, 0, "fmt ");
    const bool is_data = has_id(*header, 0, "data");
    if (size > end - body) {
      if (is_fmt) {
        return failure("truncated fmt chunk");
      }
      if (is_data) {
        return failure("truncated data: the data chunk declares " + std::to_string(size) +
                       " bytes, the file holds " + std::to_string(end - body));
      }
      break;
    }
    if (is_fmt || is_data) {
      std::optional<Place>& slot = is_fmt ? chunks.fmt : chunks.data;
      if (slot) {
        return failure("more than one '" + printable_id(*header, 0) + "' chunk");
      }
      slot = Place{body, size};
    }
    at = body + size + (size % 2);  // chunks are padded to an even size
    if (at >= end) {
      break;
    }
  }
  if (!chunks.fmt) {
    return failure("no 'fmt ' chunk");
  }
  if (!chunks.data) {
    return failure("no 'data' chunk");
  }
  return chunks;
}

// `fmt`: the chunk's first bytes (up to 40, all that is read of it), `size`: its whole size.
Result<Format> read_format(Bytes fmt, std::size_t size) {
  if (size < 16) {
    return failure("truncated fmt chunk");
  }
  std::uint16_t tag = read_u16(fmt, 0);
  if (tag == format_extensible) {
    // WAVE_FORMAT_EXTENSIBLE: the real format tag opens the sub-format GUID.
    if (size < 40) {
      return failure("truncated fmt chunk");
    }
    tag = read_u16(fmt, 24);
  }
  if (tag != format_pcm) {
    return failure("not PCM (format tag " + std::to_string(tag) + ")");
  }
  const std::uint16_t channels = read_u16(fmt, 2);
  const std::uint32_t sample_rate = read_u32(fmt, 4);
  const std::uint16_t block_align = read_u16(fmt, 12);
  const std::uint16_t bits = read_u16(fmt, 14);
  if (channels != 1 && channels != 2) {
    return failure("unsupported channel count " + std::to_string(channels) +
                   " (mono or stereo only)");
  }
  if (bits != 8 && bits != 16) {
    return failure("unsupported bit depth " + std::to_string(bits) + " (8 or 16 bits only)");
  }
  if (sample_rate == 0) {
    return failure("zero sample rate");
  }
  if (sample_rate > 1'000'000) {
    return failure("implausible sample rate " + std::to_string(sample_rate));
  }
  if (block_align != channels * (bits / 8)) {
    return failure("block align " + std::to_string(block_align) + " does not match " +
                   std::to_string(channels) + " channel(s) of " + std::to_string(bits) + " bits");
  }
  return Format{channels, static_cast<int>(sample_rate), bits};
}

std::vector<std::int16_t> to_int16(Bytes data, int bits_per_sample) {
  std::vector<std::int16_t> samples;
  if (bits_per_sample == 8) {
    samples.reserve(data.size());
    for (const unsigned char b : data) {
      samples.push_back(static_cast<std::int16_t>((static_cast<int>(b) - 128) * 256));
    }
  } else if constexpr (std::endian::native == std::endian::little) {
    // The file's byte order is this machine's: a song's megabytes are one copy, not a loop.
    samples.resize(data.size() / 2);
    if (!samples.empty())  // an empty clip's buffers may be null, which memcpy may not take
      std::memcpy(samples.data(), data.data(), samples.size() * sizeof(std::int16_t));
  } else {
    samples.reserve(data.size() / 2);
    for (std::size_t at = 0; at + 1 < data.size(); at += 2) {
      samples.push_back(static_cast<std::int16_t>(read_u16(data, at)));
    }
  }
  return samples;
}

}  // namespace

namespace {

template <class Source>
Result<ClipHandle> read_clip(Source& file, std::string name, ClipReading reading) {
  if (file.size() == 0) {
    return failure("empty file, not a RIFF/WAVE file");
  }
  if (file.size() < 12) {
    return failure("not a RIFF/WAVE file");
  }
  const Result<Bytes> head = file.at(0, 12);
  if (!head) {
    return head.problem();
  }
  if (!has_id(*head, 0, "RIFF") || !has_id(*head, 8, "WAVE")) {
    return failure("not a RIFF/WAVE file");
  }
  Result<Chunks> chunks = find_chunks(file, read_u32(*head, 4));
  if (!chunks) {
    return chunks.problem();
  }
  const Place fmt = *chunks->fmt;
  const Result<Bytes> fmt_head = file.at(fmt.at, std::min<std::size_t>(fmt.size, 40));
  if (!fmt_head) {
    return fmt_head.problem();
  }
  Result<Format> format = read_format(*fmt_head, fmt.size);
  if (!format) {
    return format.problem();
  }

  const std::size_t frame_bytes = static_cast<std::size_t>(format->channels) *
                                  static_cast<std::size_t>(format->bits_per_sample / 8);
  const Place data = *chunks->data;
  if (data.size % frame_bytes != 0) {
    return failure("truncated data: " + std::to_string(data.size) +
                   " bytes is not a whole number of " + std::to_string(frame_bytes) +
                   "-byte frames");
  }
  const std::size_t frames = data.size / frame_bytes;

  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sample_rate = format->sample_rate;
  clip->channels = format->channels;
  clip->length_seconds =
      static_cast<float>(static_cast<double>(frames) / static_cast<double>(format->sample_rate));
  if (reading == ClipReading::samples) {
    const Result<Bytes> samples = file.at(data.at, data.size);
    if (!samples) {
      return samples.problem();
    }
    clip->samples = to_int16(*samples, format->bits_per_sample);
  }
  return ClipHandle(std::move(clip));
}

}  // namespace

Result<ClipHandle> decode_wav_clip(std::span<const unsigned char> file, std::string name) {
  MemoryBytes bytes(file);
  return read_clip(bytes, std::move(name), ClipReading::samples);
}

Result<ClipHandle> load_wav_clip(const std::filesystem::path& file, ClipReading reading) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) {
    return failure("file not found");
  }
  if (!std::filesystem::is_regular_file(status)) {
    return failure("not a regular file");
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    return failure("cannot read the file: " + ec.message());
  }
  if (size > max_file_bytes) {
    return failure("file too large for a clip");
  }

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return failure("cannot open the file");
  }
  if (reading == ClipReading::header) {
    FileBytes bytes(in, static_cast<std::size_t>(size));
    return read_clip(bytes, file.stem().string(), reading);
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    return failure("cannot read the file");
  }
  return decode_wav_clip(bytes, file.stem().string());
}

}  // namespace bv
