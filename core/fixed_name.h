#pragma once
// Compile-time names for the families of near-identical classes: each instantiation is its own
// type with its own class-wide values.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/type_list.h"

namespace bv {

template <std::size_t N>
struct FixedName {
  char text[N]{};
  constexpr FixedName(const char (&s)[N]) {
    std::copy_n(s, N, text);
  }  // NOLINT: implicit by design
  constexpr std::string_view view() const { return {text, N - 1}; }
};

}  // namespace bv
