// The number formats of core/number_format.h.
//
// All rounding here is done on exact decimal digits, never with binary floating-point tricks.
//
// whole() and fixed() of an everyday float (about 1.5e-5 up to 9e18, a rounded result that fits
// in 64 bits) take an integer path: its value is M * 2^E with M below 2^24, so the leading 8
// digits of its exact expansion, truncated, are one 64-bit product and shift (M * 10^k >> -E) or
// one division, and both roundings are integer additions and divisions of those digits. The
// text is then written right to left into a buffer on the stack and handed over in one piece.
//
// Elsewhere a float's digits come from its exact decimal expansion in 128 bits: M << E, or
// M * 5^-E with the point -E places from the right, for every float from about 5e-7 up. Below
// that (and for doubles) std::to_chars prints the value's digits (correctly rounded at a guard
// digit, or exactly when the guard digit cannot tell). The digit strings are then rounded halves
// away from zero.
//
// Non-finite values (all three formats): NaN gives "NaN", +inf "Infinity", -inf the format's minus
// sign followed by "Infinity". NaN never has a sign.
//
// whole()'s min_digits is clamped to 1..99 and fixed()'s decimals to 0..99.
//
// Nothing here allocates apart from growing `out` (or a NumberText's string, for a text longer
// than its room): all scratch space is on the stack.
#include "core/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// --- The integer path of whole() and fixed() ---

constexpr std::array<std::uint64_t, 20> kTenPowers64 = [] {
  std::array<std::uint64_t, 20> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

// The binary exponents (magnitude in [2^B, 2^(B + 1))) the integer path takes: from the lowest
// whose leading 8 digits M * 10^k still fit in 64 bits, to the highest whose M << E does.
constexpr int kFastMinBinaryExponent = -16;
constexpr int kFastMaxBinaryExponent = 62;
// Below 2^-16 (1.53e-5), every value rounds to zero at this many decimals or fewer.
constexpr int kZeroBelowFastDecimals = 4;

// floor(log10(2^B)): the decimal exponent of the leading digit of a magnitude in [2^B, 2^(B + 1)),
// or one below it.
constexpr int floor_log10_of_power_of_two(int binary_exponent) {
  return (binary_exponent * 1233) >> 12;  // 1233 / 4096 is log10(2) to within 5e-6
}

// floor_log10_of_power_of_two checked over the path's range with exact integers:
// 10^x <= 2^b < 10^(x + 1), each side times 2^16 * 10^6 (b >= -16 and x >= -5 here).
constexpr bool log10_guess_holds() {
  for (int b = kFastMinBinaryExponent; b <= kFastMaxBinaryExponent; ++b) {
    const int x = floor_log10_of_power_of_two(b);
    const Wide power_of_two = (Wide{1} << (b + 16)) * kTenPowers[6];
    const Wide low = kTenPowers[static_cast<std::size_t>(x + 6)] << 16;
    const Wide high = kTenPowers[static_cast<std::size_t>(x + 7)] << 16;
    if (power_of_two < low || power_of_two >= high) return false;
  }
  return true;
}
static_assert(log10_guess_holds());

// floor(n / 10^k) for n below 2^24 and k in 1..7, by a multiplication: with l = ceil(log2(10^k)),
// m = ceil(2^(24 + l) / 10^k) gives floor(n * m / 2^(24 + l)) == floor(n / 10^k) for every such n
// (Granlund and Montgomery, 1994), without a division instruction's latency.
struct Reciprocal {
  std::uint64_t multiplier;
  int shift;
};
constexpr std::array<Reciprocal, 8> kTenReciprocals = [] {
  std::array<Reciprocal, 8> table{};
  for (std::size_t k = 1; k < table.size(); ++k) {
    const std::uint64_t divisor = kTenPowers64[k];
    int l = 0;
    while ((std::uint64_t{1} << l) < divisor) ++l;
    const int shift = 24 + l;
    table[k] = {((std::uint64_t{1} << shift) + divisor - 1) / divisor, shift};
  }
  return table;
}();

inline std::uint64_t divide_below_2_24(std::uint64_t n, int k) {
  const Reciprocal r = kTenReciprocals[static_cast<std::size_t>(k)];
  return (n * r.multiplier) >> r.shift;
}

// A finite magnitude rounded as whole() and fixed() round it (7 significant digits, then
// `decimals` places, each halves away from zero), in units of 10^-decimals; false where the
// result does not come out of 64-bit integers (the digit path then does it).
[[gnu::always_inline]] inline bool rounded_units(float magnitude, int decimals,
                                                 std::uint64_t& units) {
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
  const int binary_exponent = static_cast<int>(bits >> 23) - 127;  // -127: zero or subnormal
  if (bits == 0 ||
      (binary_exponent < kFastMinBinaryExponent && decimals <= kZeroBelowFastDecimals)) {
    units = 0;
    return true;
  }
  if (binary_exponent < kFastMinBinaryExponent || binary_exponent > kFastMaxBinaryExponent)
    return false;
  const std::uint64_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
  const int shift = binary_exponent - 23;  // magnitude = mantissa * 2^shift
  int exponent = floor_log10_of_power_of_two(binary_exponent);
  // floor(magnitude * 10^(7 - exponent)): the leading 8 digits, or 9 when exponent is one low.
  std::uint64_t leading = 0;
  if (exponent <= 7) {
    // 10^(7 - exponent) <= 10^12, so the product stays below 2^64; shift <= 3 here.
    const std::uint64_t scaled = mantissa * kTenPowers64[static_cast<std::size_t>(7 - exponent)];
    leading = shift < 0 ? scaled >> -shift : scaled << shift;
  } else {
    leading = (mantissa << shift) / kTenPowers64[static_cast<std::size_t>(exponent - 7)];
  }
  if (leading >= kTenPowers64[8]) {
    leading /= 10;  // floor(floor(x) / 10) == floor(x / 10)
    ++exponent;
  }
  // 7 significant digits, halves away from zero at the first dropped one (10^7 after a carry):
  // the value is significant * 10^(exponent - 6).
  const std::uint64_t significant = (leading + 5) / 10;
  const int places = exponent - 6 + decimals;  // significant's last digit, in units of 10^-decimals
  if (places >= 0) {
    if (places > 11) return false;  // significant * 10^places past 10^18
    units = significant * kTenPowers64[static_cast<std::size_t>(places)];
  } else if (places >= -7) {
    const std::uint64_t unit = kTenPowers64[static_cast<std::size_t>(-places)];
    units = divide_below_2_24(significant + unit / 2, -places);  // below 1.5 * 10^7
  } else {
    units = 0;  // significant <= 10^7, below half of 10^8
  }
  return true;
}

// Copies a locale symbol (mostly one byte) to end just before `p`; returns its first byte.
inline char* put_before(char* p, std::string_view symbol) {
  if (symbol.size() == 1) {
    *--p = symbol[0];
    return p;
  }
  p -= symbol.size();
  std::memcpy(p, symbol.data(), symbol.size());
  return p;
}

// The text of `units` (in units of 10^-decimals) written right to left, ending at `end`; returns
// its first byte. Room needed: minus, separator, max(min_int_digits, 20) and decimals bytes.
[[gnu::always_inline]] inline char* write_units(char* end, std::uint64_t units, int decimals,
                                                int min_int_digits, bool negative,
                                                std::string_view minus,
                                                std::string_view separator) {
  char* p = end;
  if (decimals > 0) {
    for (int i = 0; i < decimals; ++i) {
      *--p = static_cast<char>('0' + units % 10);
      units /= 10;
    }
    p = put_before(p, separator);
  }
  char* const integer_end = p;
  constexpr int kZeros = 8;
  if (min_int_digits <= kZeros) std::memcpy(integer_end - kZeros, "00000000", kZeros);  // padding
  do {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  char* const padded = integer_end - min_int_digits;
  if (min_int_digits > kZeros) {
    while (p > padded) *--p = '0';
  } else if (p > padded) {
    p = padded;  // over the zeros written first
  }
  if (negative) p = put_before(p, minus);
  return p;
}

// What write_units needs besides the locale's symbols.
constexpr std::size_t units_room(int decimals, int min_int_digits) {
  return static_cast<std::size_t>(std::max(min_int_digits, 20)) +
         static_cast<std::size_t>(decimals);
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

void append_by_digits(std::string& out, float value, int min_int_digits, int decimals,
                      const std::string& minus, const std::string& separator);

// The "00" / "000" / "f2" formats: 7 significant digits, then `decimals` decimals, both halves
// away from zero; at least `min_int_digits` integer digits (zero-padded on the left).
void append_rounded(std::string& out, float value, int min_int_digits, int decimals,
                    const std::string& minus, const std::string& separator) {
  if (append_non_finite(out, value, minus)) {
    return;
  }
  decimals = std::clamp(decimals, 0, kMaxDigits);
  min_int_digits = std::clamp(min_int_digits, 1, kMaxDigits);

  constexpr std::size_t kRoom = 160;
  std::uint64_t units = 0;
  if (minus.size() + separator.size() + units_room(decimals, min_int_digits) <= kRoom &&
      rounded_units(std::fabs(value), decimals, units)) {
    char text[kRoom];
    char* const end = text + kRoom;
    const char* begin = write_units(end, units, decimals, min_int_digits,
                                    units != 0 && std::signbit(value), minus, separator);
    out.append(begin, static_cast<std::size_t>(end - begin));
    return;
  }
  append_by_digits(out, value, min_int_digits, decimals, minus, separator);
}

// append_rounded's digit path: any finite value, decimals and digits clamped.
void append_by_digits(std::string& out, float value, int min_int_digits, int decimals,
                      const std::string& minus, const std::string& separator) {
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

inline void NumberFormat::write_rounded(NumberText& text, float value, int min_digits,
                                        int decimals) const {
  std::uint64_t units = 0;
  if (std::isfinite(value) && decimals >= 0 && decimals <= kMaxDigits && min_digits >= 1 &&
      m_symbols_size + units_room(decimals, min_digits) <= NumberText::kCapacity &&
      rounded_units(std::fabs(value), decimals, units)) {
    char* const end = text.m_chars + NumberText::kCapacity;
    const char* begin = write_units(end, units, decimals, min_digits,
                                    units != 0 && std::signbit(value), m_minus, m_decimal);
    text.m_first = static_cast<std::uint8_t>(begin - text.m_chars);
    return;
  }
  text.m_spilled = true;
  append_rounded(text.m_long, value, min_digits, decimals, m_minus, m_decimal);
}

NumberText NumberFormat::whole_text(float value, int min_digits) const {
  NumberText text;
  write_rounded(text, value, min_digits, 0);
  return text;
}

NumberText NumberFormat::fixed_text(float value, int decimals) const {
  NumberText text;
  write_rounded(text, value, 1, decimals);
  return text;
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
