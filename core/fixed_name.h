#pragma once
// Compile-time names and type lists for the families of near-identical classes:
// each instantiation is its own type with its own class-wide values.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace bv {

template <std::size_t N>
struct FixedName {
  char text[N]{};
  constexpr FixedName(const char (&s)[N]) {
    std::copy_n(s, N, text);
  }  // NOLINT: implicit by design
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <class... Ts>
struct TypeList {
  static constexpr std::size_t size = sizeof...(Ts);
};

// Calls fn.template operator()<T>() for every T of the list, in order.
template <class... Ts, class Fn>
constexpr void for_each_type(TypeList<Ts...> /*list*/, Fn&& fn) {
  (fn.template operator()<Ts>(), ...);
}

}  // namespace bv
