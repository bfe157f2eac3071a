/*
 * Holds a colour as four 8-bit channels, opaque black unless set, compared channel by channel.
 */
#pragma once
#include <cstdint>

namespace bv {

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0xff;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace bv
