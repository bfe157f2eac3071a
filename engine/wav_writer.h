#pragma once
// WAV bytes: 16-bit mono PCM as a RIFF/WAVE file, the form every shipped sound has. The sound
// synthesiser writes its files with it, and tests and benchmarks make their clips with it; the
// reader is wav_clip.h. Header-only, so the synthesiser needs no engine library. Pure.
#include <cstdint>
#include <span>
#include <string>

namespace bv {

inline void append_le16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

inline void append_le32(std::string& out, std::uint32_t value) {
  append_le16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  append_le16(out, static_cast<std::uint16_t>(value >> 16));
}

inline std::string wav_bytes(std::span<const std::int16_t> samples, int sample_rate) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(sample_rate);
  std::string bytes = "RIFF";
  bytes.reserve(44 + data_bytes);
  append_le32(bytes, 36 + data_bytes);
  bytes += "WAVEfmt ";
  append_le32(bytes, 16);
  append_le16(bytes, 1);  // PCM
  append_le16(bytes, 1);  // mono
  append_le32(bytes, rate);
  append_le32(bytes, rate * 2);  // bytes per second
  append_le16(bytes, 2);         // bytes per frame
  append_le16(bytes, 16);        // bits per sample
  bytes += "data";
  append_le32(bytes, data_bytes);
  for (const std::int16_t sample : samples) append_le16(bytes, static_cast<std::uint16_t>(sample));
  return bytes;
}

}  // namespace bv
