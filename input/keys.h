#pragma once
// Key: a key the user presses, in the window or in a script's `key NAME`. Each has the name
// scripts and recordings write ("Escape", "F2", "Space", "Return", "A"); reading a name ignores
// case. Only the window knows its own key codes and maps them onto these.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

enum class Key : std::uint8_t {
  escape,
  return_key,
  tab,
  backspace,
  space,
  insert,
  delete_key,
  home,
  end,
  page_up,
  page_down,
  left,
  right,
  up,
  down,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  digit_0,
  digit_1,
  digit_2,
  digit_3,
  digit_4,
  digit_5,
  digit_6,
  digit_7,
  digit_8,
  digit_9,
  a,
  b,
  c,
  d,
  e,
  f,
  g,
  h,
  i,
  j,
  k,
  l,
  m,
  n,
  o,
  p,
  q,
  r,
  s,
  t,
  u,
  v,
  w,
  x,
  y,
  z,
  ctrl,  // either side's
  shift,
  alt
};

// Nothing when no key has that name.
std::optional<Key> key_named(std::string_view name);
std::string_view key_name(Key key);

// Keys pressed in one frame, in order, written with `+` between their names: "Ctrl+Q", "Escape+F2".
// Nothing when a part names no key ("+" alone, an empty part).
std::optional<std::vector<Key>> chord_named(std::string_view name);
std::string chord_name(const std::vector<Key>& keys);

}  // namespace bv
