#pragma once
// parse_whole<T>: a whole number of the integer type T, read from the whole of a text: decimal
// digits only, in T's range, no spaces and no '+'; a leading '-' only where the caller allows a
// sign. A text that is not one says so in one shape: `"TEXT" is not a whole number from MIN to
// MAX`, where MIN is 0 unless a sign is allowed. Any thread.
#include <charconv>
#include <concepts>
#include <limits>
#include <string>
#include <string_view>

#include "core/result.h"

namespace bv {

enum class Sign { none, minus_allowed };

template <class T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool>;

template <WholeNumber T>
Result<T> parse_whole(std::string_view text, Sign sign = Sign::none) {
  const bool minus_allowed = sign == Sign::minus_allowed && std::signed_integral<T>;
  if (!text.empty() && (text.front() != '-' || minus_allowed)) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc() && stop == end) return value;
  }
  const T lowest = minus_allowed ? std::numeric_limits<T>::min() : T{0};
  return Problem::invalid("\"" + std::string(text) + "\" is not a whole number from " +
                          std::to_string(lowest) + " to " +
                          std::to_string(std::numeric_limits<T>::max()));
}

}  // namespace bv
