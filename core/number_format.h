#pragma once
// Numbers as text in the device's number format.
//
// whole():   the "00" / "000" patterns: rounded to 7 significant digits, then to a whole number,
//            halves away from zero; padded on the left with zeros to min_digits; no sign on zero.
// fixed():   the "f2" pattern with `decimals` decimals, rounded the same way.
// general(): at most 15 significant digits, no trailing zeros (a whole amount gives its digits).
// The minus sign and decimal separator come from the device's locale ("-" and "." in C/POSIX).
// The append forms write into a caller's buffer and allocate nothing once it has room; the
// _text forms give the text in place (NumberText), for handing to a label without a string built.
#include <cstdint>
#include <string>
#include <string_view>

namespace bv {

// The text of one whole() or fixed(), held in the object itself (texts longer than its room, far
// from the everyday ones, are kept in a string). A value, safe to copy; the view lives as long.
class NumberText {
 public:
  std::string_view view() const {
    if (m_spilled) return m_long;
    return {m_chars + m_first, kCapacity - m_first};
  }
  operator std::string_view() const { return view(); }  // NOLINT: reads as the text it holds

 private:
  friend class NumberFormat;
  static constexpr std::size_t kCapacity = 48;

  char m_chars[kCapacity];  // the text is its last kCapacity - m_first bytes
  std::uint8_t m_first = kCapacity;
  bool m_spilled = false;
  std::string m_long;
};

class NumberFormat {
 public:
  NumberFormat() = default;
  NumberFormat(std::string minus_sign, std::string decimal_separator)
      : m_minus(std::move(minus_sign)),
        m_decimal(std::move(decimal_separator)),
        m_symbols_size(m_minus.size() + m_decimal.size()) {}

  const std::string& minus_sign() const { return m_minus; }
  const std::string& decimal_separator() const { return m_decimal; }

  void append_whole(std::string& out, float value, int min_digits) const;
  void append_fixed(std::string& out, float value, int decimals) const;
  void append_general(std::string& out, double value) const;

  NumberText whole_text(float value, int min_digits) const;
  NumberText fixed_text(float value, int decimals) const;

  std::string whole(float value, int min_digits) const;
  std::string fixed(float value, int decimals) const;
  std::string general(double value) const;

 private:
  void write_rounded(NumberText& text, float value, int min_digits, int decimals) const;

  std::string m_minus = "-";
  std::string m_decimal = ".";
  std::size_t m_symbols_size = 2;  // both symbols' bytes
};

}  // namespace bv
