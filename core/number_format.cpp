// The number formats of core/number_format.h.
//
// All rounding here is done on exact decimal digits, never with binary floating-point tricks. A
// float's digits come from integers where they fit: its value is M * 2^E, so M << E, or M * 5^-E
// with the point -E places from the right, is its exact decimal expansion in 128 bits for every
// float from about 5e-7 up. Elsewhere (smaller floats, and doubles) std::to_chars prints the
// value's digits (correctly rounded at a guard digit, or exactly when the guard digit cannot
// tell). The digit strings are then rounded halves away from zero.
//
// Non-finite values (all three formats): NaN gives "NaN", +inf "Infinity", -inf the format's minus
// sign followed by "Infinity". NaN never has a sign.
//
// whole()'s min_digits is clamped to 1..99 and fixed()'s decimals to 0..99.
//
// Nothing here allocates apart from growing `out`: all scratch space is on the stack.
#include "core/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <type_traits>

namespace bv {
namespace {

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr int kMaxDigits = 99;

// Significant digits of the first rounding step of whole() / fixed() (single precision).
constexpr int kFloatSignificant = 7;
// Significant digits of general().
constexpr int kGeneralSignificant = 15;
// general() writes an exponent when the decimal exponent X of the rounded value (value = d.ddd *
// 10^X) is >= 15 or < -4, as the "G" general format does: 1e15 -> "1E+15", 1e-5 -> "1E-05",
// 1e-4 -> "0.0001".
constexpr int kGeneralMaxFixedExponent = 14;
constexpr int kGeneralMinFixedExponent = -4;

// Digits after the point that make std::to_chars print a value's exact decimal expansion (a float
// has at most 112 significant decimal digits, a double at most 767), so no rounding happens there.
template <class T>
constexpr int exact_precision() {
  return std::is_same_v<T, float> ? 120 : 770;
}

__extension__ using Wide = unsigned __int128;  // GCC and clang; 128-bit products are exact

// 5^k up to the largest k whose product with a 24-bit mantissa fits in 128 bits.
constexpr int kMaxFivePower = 44;
constexpr std::array<Wide, kMaxFivePower + 1> kFivePowers = [] {
  std::array<Wide, kMaxFivePower + 1> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 5;
  return powers;
}();
constexpr std::array<Wide, 39> kTenPowers = [] {
  std::array<Wide, 39> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

int bit_length(Wide value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// How many decimal digits a non-zero value has.
int decimal_length(Wide value) {
  const int guess = (bit_length(value) * 1233) >> 12;  // floor(log10) or one above
  return guess + (value >= kTenPowers[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// A finite, non-zero float magnitude as D * 10^-point with D an integer: false where D would not
// fit in 128 bits (below about 5e-7).
bool exact_decimal(float magnitude, Wide& digits, int& point) {
  // IEEE single: 8 exponent bits biased by 127, 23 stored mantissa bits, a leading 1 unless
  // subnormal.
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
  const int stored_exponent = static_cast<int>((bits >> 23) & 0xFFu);
  std::uint64_t mantissa = bits & 0x7FFFFFu;
  if (stored_exponent != 0) mantissa |= 0x800000u;
  int exponent = (stored_exponent != 0 ? stored_exponent : 1) - 150;  // magnitude = m * 2^e
  if (exponent >= 0) {
    digits = Wide{mantissa} << exponent;  // exponent <= 104 for every float
    point = 0;
    return true;
  }
  const int trailing = std::min(std::countr_zero(mantissa), -exponent);
  mantissa >>= trailing;
  exponent += trailing;
  if (-exponent > kMaxFivePower) return false;
  digits = Wide{mantissa} * kFivePowers[static_cast<std::size_t>(-exponent)];
  point = -exponent;
  return true;
}

// round_significant's work on the exact decimal expansion: the leading Sig + 1 digits, truncated,
// then rounded at the last as there.
template <int Sig>
bool round_significant_exact(float magnitude, char (&digits)[Sig], int& exponent) {
  Wide value = 0;
  int point = 0;
  if (!exact_decimal(magnitude, value, point)) return false;
  const int length = decimal_length(value);
  const int drop = length - (Sig + 1);
  std::uint64_t rest = 0;  // the leading Sig + 1 digits
  if (drop < 0) {
    rest = static_cast<std::uint64_t>(value * kTenPowers[static_cast<std::size_t>(-drop)]);
  } else if (static_cast<std::uint64_t>(value >> 64) == 0) {  // a 64-bit division will do
    rest = static_cast<std::uint64_t>(value) /
           static_cast<std::uint64_t>(kTenPowers[static_cast<std::size_t>(drop)]);
  } else {
    rest = static_cast<std::uint64_t>(value / kTenPowers[static_cast<std::size_t>(drop)]);
  }
  char all[Sig + 1];
  for (int i = Sig; i >= 0; --i) {
    all[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  exponent = length - 1 - point;
  for (int i = 0; i < Sig; ++i) digits[i] = all[i];
  if (all[Sig] >= '5') {
    int i = Sig - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';
      ++exponent;
    }
  }
  return true;
}

// The leading Sig significant digits of a finite, non-zero magnitude, rounded halves away from
// zero. `digits` receives exactly Sig ASCII digits (the first is never '0'); returns the decimal
// exponent X of the first digit (value ~= d0.d1d2... * 10^X).
template <class T, int Sig>
int round_significant(T magnitude, char (&digits)[Sig]) {
  if constexpr (std::is_same_v<T, float>) {
    int exponent = 0;
    if (round_significant_exact(magnitude, digits, exponent)) return exponent;
  }
  // Fast path: Sig + 2 significant digits. to_chars rounds correctly at the last (guard) digit,
  // which can carry into digit Sig (the one that decides) only by turning the guard into '0'. So a
  // guard other than '0' means digit Sig is exact; a '0' guard (a carry, or a genuine 0 as in 2.5)
  // takes the exact expansion instead.
  char buf[exact_precision<T>() + 16];
  auto res =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, Sig + 1);
  if (buf[Sig + 2] == '0') {  // buf is "d.ddd...e+XX": mantissa digit i > 0 sits at buf[i + 1].
    res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                        exact_precision<T>());
  }
  const char* e = std::find(buf, res.ptr, 'e');
  int exponent = 0;
  const char* exp_begin = e + 1;
  if (*exp_begin == '+') {
    ++exp_begin;  // from_chars takes '-' but not '+'.
  }
  std::from_chars(exp_begin, res.ptr, exponent);

  digits[0] = buf[0];
  for (int i = 1; i < Sig; ++i) {
    digits[i] = buf[i + 1];
  }
  if (buf[Sig + 1] >= '5') {  // the first dropped digit: >= 5 rounds the magnitude up.
    int i = Sig - 1;
    while (i >= 0 && digits[i] == '9') {
      digits[i--] = '0';
    }
    if (i >= 0) {
      ++digits[i];
    } else {  // 9.99...95 -> 10.00...0
      digits[0] = '1';
      ++exponent;
    }
  }
  return exponent;
}

bool append_non_finite(std::string& out, double value, const std::string& minus) {
  if (std::isnan(value)) {
    out.append(kNaN);
    return true;
  }
  if (std::isinf(value)) {
    if (value < 0) {
      out.append(minus);
    }
    out.append(kInfinity);
    return true;
  }
  return false;
}

// The "00" / "000" / "f2" formats: 7 significant digits, then `decimals` decimals, both halves
// away from zero; at least `min_int_digits` integer digits (zero-padded on the left).
void append_rounded(std::string& out, float value, int min_int_digits, int decimals,
                    const std::string& minus, const std::string& separator) {
  if (append_non_finite(out, value, minus)) {
    return;
  }
  decimals = std::clamp(decimals, 0, kMaxDigits);
  min_int_digits = std::clamp(min_int_digits, 1, kMaxDigits);

  // The rounded result: digits r[0..n) with r[0] at 10^top; n == 0 means zero.
  char r[kFloatSignificant] = {};
  int n = 0;
  int top = 0;
  if (value != 0.0f) {
    int exponent = round_significant(std::fabs(value), r);
    // Digit i sits at 10^(exponent - i); the kept ones sit at 10^-decimals or above.
    const int keep = exponent + decimals + 1;
    if (keep >= kFloatSignificant) {
      n = kFloatSignificant;
      top = exponent;
    } else if (keep >= 0 && r[keep] >= '5') {  // round up at 10^-decimals
      int i = keep - 1;
      while (i >= 0 && r[i] == '9') {
        r[i--] = '0';
      }
      if (i >= 0) {
        ++r[i];
        n = keep;
        top = exponent;
      } else {  // all kept digits were 9s (or none was kept): a 1 one place higher
        r[0] = '1';
        n = 1;
        top = exponent + 1;
      }
    } else if (keep > 0) {  // round down
      n = keep;
      top = exponent;
    }  // else: below half of the last place, rounds to zero
  }
  // Trailing zeros of r need no special care: digits past n are written as '0' anyway.
  auto digit_at = [&](int position) { return (top - position < n) ? r[top - position] : '0'; };

  if (n > 0 && std::signbit(value)) {
    out.append(minus);
  }
  const int int_digits = (n > 0 && top >= 0) ? top + 1 : 0;
  if (int_digits < min_int_digits) {
    out.append(static_cast<std::size_t>(min_int_digits - int_digits), '0');
  }
  for (int p = int_digits - 1; p >= 0; --p) {
    out.push_back(digit_at(p));
  }
  if (decimals == 0) {
    return;
  }
  out.append(separator);
  for (int p = -1; p >= -decimals; --p) {
    out.push_back((n > 0 && p <= top) ? digit_at(p) : '0');
  }
}

}  // namespace

void NumberFormat::append_whole(std::string& out, float value, int min_digits) const {
  append_rounded(out, value, min_digits, 0, m_minus, m_decimal);
}

void NumberFormat::append_fixed(std::string& out, float value, int decimals) const {
  append_rounded(out, value, 1, decimals, m_minus, m_decimal);
}

void NumberFormat::append_general(std::string& out, double value) const {
  if (append_non_finite(out, value, m_minus)) {
    return;
  }
  if (value == 0.0) {  // -0.0 too: zero has no sign.
    out.push_back('0');
    return;
  }
  char d[kGeneralSignificant];
  const int exponent = round_significant(std::fabs(value), d);
  int n = kGeneralSignificant;
  while (n > 1 && d[n - 1] == '0') {
    --n;  // no trailing zeros
  }

  if (value < 0) {
    out.append(m_minus);
  }
  if (exponent > kGeneralMaxFixedExponent || exponent < kGeneralMinFixedExponent) {
    out.push_back(d[0]);
    if (n > 1) {
      out.append(m_decimal);
      out.append(d + 1, static_cast<std::size_t>(n - 1));
    }
    out.push_back('E');
    if (exponent < 0) {
      out.append(m_minus);
    } else {
      out.push_back('+');
    }
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
      out.push_back('0');  // at least two exponent digits
    }
    char exp_buf[8];
    auto res = std::to_chars(exp_buf, exp_buf + sizeof exp_buf, magnitude);
    out.append(exp_buf, res.ptr);
  } else if (exponent >= 0) {
    const int int_digits = exponent + 1;
    out.append(d, static_cast<std::size_t>(std::min(n, int_digits)));
    if (n < int_digits) {
      out.append(static_cast<std::size_t>(int_digits - n), '0');
    }
    if (n > int_digits) {
      out.append(m_decimal);
      out.append(d + int_digits, static_cast<std::size_t>(n - int_digits));
    }
  } else {
    out.push_back('0');
    out.append(m_decimal);
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(d, static_cast<std::size_t>(n));
  }
}

std::string NumberFormat::whole(float value, int min_digits) const {
  std::string out;
  append_whole(out, value, min_digits);
  return out;
}

std::string NumberFormat::fixed(float value, int decimals) const {
  std::string out;
  append_fixed(out, value, decimals);
  return out;
}

std::string NumberFormat::general(double value) const {
  std::string out;
  append_general(out, value);
  return out;
}

}  // namespace bv
