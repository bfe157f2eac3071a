#pragma once
// Numbers as text in the device's number format.
//
// whole():   the "00" / "000" patterns: rounded to 7 significant digits, then to a whole number,
//            halves away from zero; padded on the left with zeros to min_digits; no sign on zero.
// fixed():   the "f2" pattern with `decimals` decimals, rounded the same way.
// general(): at most 15 significant digits, no trailing zeros (a whole amount gives its digits).
// The minus sign and decimal separator come from the device's locale ("-" and "." in C/POSIX).
// The append forms write into a caller's buffer and allocate nothing once it has room.
#include <string>
#include <string_view>

namespace bv {

class NumberFormat {
 public:
  NumberFormat() = default;
  NumberFormat(std::string minus_sign, std::string decimal_separator)
      : m_minus(std::move(minus_sign)), m_decimal(std::move(decimal_separator)) {}

  const std::string& minus_sign() const { return m_minus; }
  const std::string& decimal_separator() const { return m_decimal; }

  void append_whole(std::string& out, float value, int min_digits) const;
  void append_fixed(std::string& out, float value, int decimals) const;
  void append_general(std::string& out, double value) const;

  std::string whole(float value, int min_digits) const;
  std::string fixed(float value, int decimals) const;
  std::string general(double value) const;

 private:
  std::string m_minus = "-";
  std::string m_decimal = ".";
};

}  // namespace bv
