/*
 * Translates keys to and from their names through one constant table in which a key's enum value
 * is also its index. Key to name is a direct lookup, while name to key scans the table. Chords
 * build on both: the text is split at each plus sign, and one unknown part rejects the whole
 * chord.
 */
#include "input/keys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bv {

namespace {

// A new key needs an entry at its enum position and a larger array size. A size greater than the
// list leaves entries holding the enum's first key, which the check below rejects at compile time.
constexpr std::array<std::pair<Key, std::string_view>, 66> key_names = {{
    {Key::escape, "Escape"},
    {Key::return_key, "Return"},
    {Key::tab, "Tab"},
    {Key::backspace, "Backspace"},
    {Key::space, "Space"},
    {Key::insert, "Insert"},
    {Key::delete_key, "Delete"},
    {Key::home, "Home"},
    {Key::end, "End"},
    {Key::page_up, "PageUp"},
    {Key::page_down, "PageDown"},
    {Key::left, "Left"},
    {Key::right, "Right"},
    {Key::up, "Up"},
    {Key::down, "Down"},
    {Key::f1, "F1"},
    {Key::f2, "F2"},
    {Key::f3, "F3"},
    {Key::f4, "F4"},
    {Key::f5, "F5"},
    {Key::f6, "F6"},
    {Key::f7, "F7"},
    {Key::f8, "F8"},
    {Key::f9, "F9"},
    {Key::f10, "F10"},
    {Key::f11, "F11"},
    {Key::f12, "F12"},
    {Key::digit_0, "0"},
    {Key::digit_1, "1"},
    {Key::digit_2, "2"},
    {Key::digit_3, "3"},
    {Key::digit_4, "4"},
    {Key::digit_5, "5"},
    {Key::digit_6, "6"},
    {Key::digit_7, "7"},
    {Key::digit_8, "8"},
    {Key::digit_9, "9"},
    {Key::a, "A"},
    {Key::b, "B"},
    {Key::c, "C"},
    {Key::d, "D"},
    {Key::e, "E"},
    {Key::f, "F"},
    {Key::g, "G"},
    {Key::h, "H"},
    {Key::i, "I"},
    {Key::j, "J"},
    {Key::k, "K"},
    {Key::l, "L"},
    {Key::m, "M"},
    {Key::n, "N"},
    {Key::o, "O"},
    {Key::p, "P"},
    {Key::q, "Q"},
    {Key::r, "R"},
    {Key::s, "S"},
    {Key::t, "T"},
    {Key::u, "U"},
    {Key::v, "V"},
    {Key::w, "W"},
    {Key::x, "X"},
    {Key::y, "Y"},
    {Key::z, "Z"},
    {Key::ctrl, "Ctrl"},
    {Key::shift, "Shift"},
    {Key::alt, "Alt"},
}};

// key_name() reads the table by the key's value.
constexpr bool listed_in_key_order() {
  for (std::size_t i = 0; i < key_names.size(); ++i) {
    if (static_cast<std::size_t>(key_names[i].first) != i) return false;
  }
  return true;
}
static_assert(listed_in_key_order(), "key_names lists every key in the enum's order");

bool same_letters(std::string_view a, std::string_view b) {
  // Folds only A to Z, so the result does not depend on the locale.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // std::equal rather than std::ranges::equal, which the web build's C++ library lacks.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<Key> key_named(std::string_view name) {
  for (const auto& [key, key_text] : key_names) {
    if (same_letters(key_text, name)) return key;
  }
  return std::nullopt;
}

std::string_view key_name(Key key) {
  return key_names[static_cast<std::size_t>(key)].second;
}

std::optional<std::vector<Key>> chord_named(std::string_view name) {
  std::vector<Key> keys;
  std::size_t start = 0;
  while (true) {
    // After the last plus sign find returns npos, which min turns into the text's length. "Ctrl+Q"
    // gives end 4, then start 5 and end 6, which is the size, so the loop returns. "Ctrl+" leaves
    // an empty last part, which names no key.
    const std::size_t end = std::min(name.find('+', start), name.size());
    const std::optional<Key> key = key_named(name.substr(start, end - start));
    if (!key) return std::nullopt;
    keys.push_back(*key);
    if (end == name.size()) return keys;
    start = end + 1;
  }
}

// An empty list gives an empty string, which chord_named does not read back as a chord.
std::string chord_name(const std::vector<Key>& keys) {
  std::string name;
  for (const Key key : keys) {
    if (!name.empty()) name += '+';
    name += key_name(key);
  }
  return name;
}

}  // namespace bv
