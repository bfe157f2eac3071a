#pragma once
// TypeList: a compile-time list of types (the families of near-identical classes, the kinds of
// field), walked in order, searched for a type's place, or spread into a template.
#include <cstddef>
#include <type_traits>

namespace bv {

template <class... Ts>
struct TypeList {
  static constexpr std::size_t size = sizeof...(Ts);
};

// Calls fn.template operator()<T>() for every T of the list, in order.
template <class... Ts, class Fn>
constexpr void for_each_type(TypeList<Ts...> /*list*/, Fn&& fn) {
  (fn.template operator()<Ts>(), ...);
}

// How many times T is in the list.
template <class T, class List>
struct CountIn;
template <class T, class... Ts>
struct CountIn<T, TypeList<Ts...>> {
  static constexpr std::size_t value = (std::size_t{0} + ... + std::is_same_v<T, Ts>);
};
template <class T, class List>
inline constexpr std::size_t count_in = CountIn<T, List>::value;

// The place of T in the list; T must be in it exactly once.
template <class T, class List>
struct IndexIn;
template <class T, class... Ts>
struct IndexIn<T, TypeList<Ts...>> {
  static_assert(count_in<T, TypeList<Ts...>> == 1, "the type is not in the list exactly once");
  static constexpr std::size_t value = [] {
    constexpr bool same[] = {std::is_same_v<T, Ts>...};
    std::size_t i = 0;
    while (!same[i]) ++i;
    return i;
  }();
};
template <class T, class List>
inline constexpr std::size_t index_in = IndexIn<T, List>::value;

// To<Ts...> for the list's Ts: a variant of them, or a gtest type list.
template <template <class...> class To, class List>
struct SpreadInto;
template <template <class...> class To, class... Ts>
struct SpreadInto<To, TypeList<Ts...>> {
  using type = To<Ts...>;
};
template <template <class...> class To, class List>
using spread_into = typename SpreadInto<To, List>::type;

}  // namespace bv
