// Number formats ("00", "000", "f2", general) and their locale lookup.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "engine/locale_format.h"

namespace bv {
namespace {

struct PatternRow {
  float value;
  const char* whole2;  // "00"
  const char* whole3;  // "000"
  const char* f2;      // "f2"
};

const PatternRow kPatternRows[] = {
    {0.0f, "00", "000", "0.00"},
    {5.4f, "05", "005", "5.40"},
    {2.5f, "03", "003", "2.50"},
    {58.5f, "59", "059", "58.50"},
    {59.6f, "60", "060", "59.60"},
    {99.6f, "100", "100", "99.60"},
    {123.0f, "123", "123", "123.00"},
    {-0.4f, "00", "000", "-0.40"},
    {-0.6f, "-01", "-001", "-0.60"},
    {-5.5f, "-06", "-006", "-5.50"},
    {0.005f, "00", "000", "0.01"},
    {-0.004f, "00", "000", "0.00"},
    // Near halves: step 1 (7 significant digits) decides.
    {2.49999976f, "03", "003", "2.50"},  // the float just below 2.5 is 2.500000 at 7 digits
    {-2.49999976f, "-03", "-003", "-2.50"},
    {0.00499999989f, "00", "000", "0.01"},  // == 0.005f
    {0.0149999997f, "00", "000", "0.02"},   // 0.015f
    {1.005f, "01", "001", "1.01"},          // 1.00499999523 -> 1.005000 -> 1.01
    {0.125f, "00", "000", "0.13"},          // an exact half at 2 decimals: away from zero
    {-0.125f, "00", "000", "-0.13"},
    {0.5f, "01", "001", "0.50"},
    {-0.5f, "-01", "-001", "-0.50"},
    {1.49999988f, "02", "002", "1.50"},  // 1.49999988 -> 1.500000 -> 2
    // 12040.584961 is 12040.58 at 7 digits; at 9 digits it would read 12040.5850, a false half.
    {12040.585f, "12041", "12041", "12040.58"},
    {-12463.585f, "-12464", "-12464", "-12463.58"},
    // Ties at the 7th significant digit (exact integers), halves away from zero.
    {12345665.0f, "12345670", "12345670", "12345670.00"},
    {12345675.0f, "12345680", "12345680", "12345680.00"},
    {9999999.5f, "10000000", "10000000", "10000000.00"},
    {-0.0f, "00", "000", "0.00"},
    {1e10f, "10000000000", "10000000000", "10000000000.00"},
    {3.4e38f, "340000000000000000000000000000000000000", "340000000000000000000000000000000000000",
     "340000000000000000000000000000000000000.00"},
    {std::numeric_limits<float>::max(), "340282300000000000000000000000000000000",
     "340282300000000000000000000000000000000", "340282300000000000000000000000000000000.00"},
    {std::numeric_limits<float>::denorm_min(), "00", "000", "0.00"},
    {-std::numeric_limits<float>::denorm_min(), "00", "000", "0.00"},
};

TEST(NumberFormatTest, PatternTable) {
  const NumberFormat f;
  for (const PatternRow& row : kPatternRows) {
    SCOPED_TRACE(testing::Message() << "value " << std::scientific << row.value);
    EXPECT_EQ(f.whole(row.value, 2), row.whole2);
    EXPECT_EQ(f.whole(row.value, 3), row.whole3);
    EXPECT_EQ(f.fixed(row.value, 2), row.f2);
  }
}

// The same two roundings done on the printed exact expansion of the value: 7 significant digits,
// then `decimals` places, each halves away from zero at the first dropped digit.
std::string on_exact_digits(float value, int decimals, int min_digits) {
  char printed[400];
  std::snprintf(printed, sizeof printed, "%.160f", std::fabs(static_cast<double>(value)));
  std::string text = printed;
  const std::size_t dot = text.find('.');
  std::string digits = text.substr(0, dot) + text.substr(dot + 1);
  int integer_digits = static_cast<int>(dot);
  const auto round_at = [&](int keep) {
    if (keep >= static_cast<int>(digits.size())) return;
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    for (std::size_t i = static_cast<std::size_t>(keep); i < digits.size(); ++i) digits[i] = '0';
    int i = keep - 1;
    while (up && i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
      digits[static_cast<std::size_t>(i--)] = '0';
    if (!up) return;
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
      ++integer_digits;
    }
  };
  const std::size_t first = digits.find_first_not_of('0');
  if (first != std::string::npos) round_at(static_cast<int>(first) + 7);
  round_at(integer_digits + decimals);
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  std::string whole = digits.substr(0, static_cast<std::size_t>(integer_digits));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (static_cast<int>(whole.size()) < min_digits)
    whole.insert(0, static_cast<std::size_t>(min_digits) - whole.size(), '0');
  std::string out = (!zero && std::signbit(value)) ? "-" : "";
  out += whole;
  if (decimals > 0)
    out += "." + digits.substr(static_cast<std::size_t>(integer_digits),
                               static_cast<std::size_t>(decimals));
  return out;
}

// Every `stride`-th float bit pattern, both signs, in the "00", "000" and "f2" patterns.
int mismatches_over_floats(std::uint32_t stride) {
  const NumberFormat format;
  int mismatches = 0;
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += stride) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    const std::string whole2 = on_exact_digits(value, 0, 2);
    const std::string f2 = on_exact_digits(value, 2, 1);
    const bool same =
        format.whole(value, 2) == whole2 &&
        format.whole(value, 3) == on_exact_digits(value, 0, 3) && format.fixed(value, 2) == f2 &&
        format.whole_text(value, 2).view() == whole2 && format.fixed_text(value, 2).view() == f2;
    if (!same && ++mismatches <= 5) ADD_FAILURE() << "differs at " << value;
  }
  return mismatches;
}

TEST(NumberFormatTest, AgreesWithTheExactExpansionAcrossTheFloats) {
  EXPECT_EQ(mismatches_over_floats(40'009), 0);  // about 107,000 patterns
  // Near where the integer digits give way to the printed ones (about 5e-7), and around halves.
  const NumberFormat format;
  for (const float centre : {4.7e-7f, 9.5e-7f, 2.5f, 0.125f, 59.995f, 1.0f, 8388608.5f}) {
    float value = centre;
    for (int step = 0; step < 2000; ++step, value = std::nextafter(value, 0.0f)) {
      ASSERT_EQ(format.fixed(value, 2), on_exact_digits(value, 2, 1)) << value;
      ASSERT_EQ(format.whole(value, 2), on_exact_digits(value, 0, 2)) << value;
    }
  }
}

// Where the integer path of whole() and fixed() hands over to the digit path, or its steps change:
// the binary exponents -16 and 62 at its ends, a carry of the 7-digit rounding into a new leading
// digit, a 64-bit division above 10^8, results past 10^18 units, many decimals and long padding.
// Each value in every decimals 0..12 and padding 1..12, in both text forms, against the roundings
// done on its printed exact expansion.
TEST(NumberFormatTest, IntegerPathEdgesAgreeWithTheExactExpansion) {
  const float values[] = {0x1p-16f,
                          0x1.fffffep-17f,
                          0x1.000002p-16f,
                          0x1p-17f,
                          1.5258789e-5f,
                          0x1p62f,
                          0x1.fffffep62f,
                          0x1p63f,
                          0x1.8p63f,
                          9999999.5f,
                          9999999.0f,
                          99999.995f,
                          0.0099999998f,
                          0.099999994f,
                          0.99999994f,
                          0.0049999999f,
                          0.005f,
                          0.015f,
                          1.005f,
                          2.675f,
                          59.995f,
                          99.995f,
                          1e8f,
                          123456789.0f,
                          999999999.0f,
                          1e12f,
                          1.2345678e15f,
                          9.9999998e17f,
                          1e18f,
                          4.2949673e9f,
                          4.2949678e9f,
                          -0.0f,
                          7.0e-6f,
                          3.0e-6f,
                          -4.9999997e-5f,
                          0.00015f,
                          1.0f / 3.0f,
                          5.0f - 0.02f * 7.0f};
  const NumberFormat format;
  for (const float magnitude : values) {
    for (const float value : {magnitude, -magnitude}) {
      SCOPED_TRACE(testing::Message() << std::scientific << value);
      for (int decimals = 0; decimals <= 12; ++decimals) {
        const std::string expected = on_exact_digits(value, decimals, 1);
        EXPECT_EQ(format.fixed(value, decimals), expected) << decimals << " decimals";
        EXPECT_EQ(format.fixed_text(value, decimals).view(), expected) << decimals << " decimals";
      }
      for (int digits = 1; digits <= 12; ++digits) {
        const std::string expected = on_exact_digits(value, 0, digits);
        EXPECT_EQ(format.whole(value, digits), expected) << digits << " digits";
        EXPECT_EQ(format.whole_text(value, digits).view(), expected) << digits << " digits";
      }
    }
  }
}

// A text longer than a NumberText's own room (long padding, many decimals, long symbols) is the
// same text, and a copied NumberText shows its own.
TEST(NumberFormatTest, TextFormsHoldLongTextsAndCopy) {
  const NumberFormat f;
  EXPECT_EQ(f.whole_text(-42.0f, 60).view(), "-" + std::string(58, '0') + "42");
  EXPECT_EQ(f.fixed_text(0.5f, 40).view(), "0.5" + std::string(39, '0'));
  EXPECT_EQ(f.fixed_text(3.4e38f, 2).view(), "340000000000000000000000000000000000000.00");
  EXPECT_EQ(f.fixed_text(std::numeric_limits<float>::quiet_NaN(), 2).view(), "NaN");
  const std::string long_minus = "minus sign ";
  const std::string long_separator = " and then the decimals: ";
  const NumberFormat wordy(long_minus, long_separator);
  EXPECT_EQ(wordy.fixed_text(-58.5f, 2).view(), long_minus + "58" + long_separator + "50");
  EXPECT_EQ(wordy.fixed(-58.5f, 2), long_minus + "58" + long_separator + "50");
  const NumberFormat sv("\xE2\x88\x92", ",");
  EXPECT_EQ(sv.fixed_text(-0.6f, 2).view(),
            "\xE2\x88\x92"
            "0,60");
  EXPECT_EQ(sv.whole_text(-5.5f, 3).view(),
            "\xE2\x88\x92"
            "006");
  NumberText copy = f.fixed_text(1.25f, 2);
  const NumberText original = f.fixed_text(7.5f, 1);
  copy = original;
  EXPECT_EQ(copy.view(), "7.5");
  EXPECT_EQ(std::string(std::string_view(f.fixed_text(-0.004f, 2))), "0.00");
}

// The long form, run by hand in a release build: --gtest_also_run_disabled_tests.
TEST(NumberFormatTest, DISABLED_AgreesWithTheExactExpansionOnTensOfMillionsOfFloats) {
  EXPECT_EQ(mismatches_over_floats(97), 0);  // 44 million patterns
}

TEST(NumberFormatTest, NonFiniteValues) {
  const NumberFormat f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(f.whole(nan, 2), "NaN");
  EXPECT_EQ(f.fixed(-nan, 2), "NaN");
  EXPECT_EQ(f.whole(inf, 3), "Infinity");
  EXPECT_EQ(f.fixed(-inf, 2), "-Infinity");
  EXPECT_EQ(f.general(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(f.general(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(f.general(-std::numeric_limits<double>::infinity()), "-Infinity");
  const NumberFormat sv("\xE2\x88\x92", ",");
  EXPECT_EQ(sv.general(-std::numeric_limits<double>::infinity()), "\xE2\x88\x92Infinity");
}

TEST(NumberFormatTest, OtherDecimalsAndDigits) {
  const NumberFormat f;
  EXPECT_EQ(f.fixed(2.5f, 0), "3");
  EXPECT_EQ(f.fixed(-0.4f, 0), "0");
  EXPECT_EQ(f.fixed(1.5f, 1), "1.5");
  EXPECT_EQ(f.fixed(0.05f, 1), "0.1");
  EXPECT_EQ(f.fixed(1.0f / 3.0f, 6), "0.333333");
  EXPECT_EQ(f.fixed(1.0f / 3.0f, 9), "0.333333300");  // only 7 significant digits survive
  EXPECT_EQ(f.fixed(0.000123456789f, 5), "0.00012");
  EXPECT_EQ(f.whole(7.0f, 1), "7");
  EXPECT_EQ(f.whole(7.0f, 0), "7");  // min_digits is at least 1
  EXPECT_EQ(f.whole(42.0f, 5), "00042");
  EXPECT_EQ(f.fixed(1.0f, -3), "1");  // negative decimals count as none
}

struct GeneralRow {
  double value;
  const char* text;
};

TEST(NumberFormatTest, GeneralTable) {
  const GeneralRow rows[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {10.0, "10"},
      {10.5, "10.5"},
      {0.1 + 0.2, "0.3"},
      {-2.5, "-2.5"},
      {1e21, "1E+21"},
      {-1e21, "-1E+21"},
      {1e15, "1E+15"},
      {1e14, "100000000000000"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {999999999999999.5, "1E+15"},  // rounds up to 16 digits -> exponent form
      {1.5e300, "1.5E+300"},
      {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {0.00001, "1E-05"},
      {1.5e-7, "1.5E-07"},
      {-1.5e-7, "-1.5E-07"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {100.0, "100"},
      {0.5, "0.5"},
      {1000000000000005.0, "1.00000000000001E+15"},  // an exact tie: away from zero
      {static_cast<double>(0.1f), "0.100000001490116"},
  };
  const NumberFormat f;
  for (const GeneralRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "value " << std::scientific << row.value);
    EXPECT_EQ(f.general(row.value), row.text);
  }
}

TEST(NumberFormatTest, AppendKeepsExistingTextAndAllocatesNothingWithCapacity) {
  const NumberFormat f("\xE2\x88\x92", ",");
  std::string out = "t=";
  out.reserve(256);
  const char* data = out.data();
  const std::size_t capacity = out.capacity();
  f.append_whole(out, -5.5f, 3);
  out += ' ';
  f.append_fixed(out, 58.5f, 2);
  out += ' ';
  f.append_general(out, -1.5e-7);
  out += ' ';
  f.append_fixed(out, 3.4e38f, 2);  // the exact-digit path
  EXPECT_EQ(out,
            "t=\xE2\x88\x92"
            "006 58,50 \xE2\x88\x92"
            "1,5E\xE2\x88\x92"
            "07 340000000000000000000000000000000000000,00");
  EXPECT_EQ(out.data(), data);
  EXPECT_EQ(out.capacity(), capacity);
}

// Restores an environment variable when it goes out of scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
      m_old = old;
    }
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

constexpr const char* kMinusU2212 = "\xE2\x88\x92";

TEST(LocaleFormatTest, GermanUsesDecimalComma) {
  const NumberFormat de = number_format_for_locale("de-DE");
  EXPECT_EQ(de.decimal_separator(), ",");
  EXPECT_EQ(de.minus_sign(), "-");
  EXPECT_EQ(de.fixed(58.5f, 2), "58,50");
  EXPECT_EQ(de.fixed(-0.6f, 2), "-0,60");
  EXPECT_EQ(de.whole(-5.5f, 3), "-006");
  EXPECT_EQ(de.general(10.5), "10,5");
  EXPECT_EQ(de.general(1.5e-7), "1,5E-07");
}

TEST(LocaleFormatTest, SwedishUsesUnicodeMinus) {
  const NumberFormat sv = number_format_for_locale("sv-SE");
  EXPECT_EQ(sv.minus_sign(), kMinusU2212);
  EXPECT_EQ(sv.decimal_separator(), ",");
  EXPECT_EQ(sv.whole(-0.6f, 2), std::string(kMinusU2212) + "01");
  EXPECT_EQ(sv.fixed(-5.5f, 2), std::string(kMinusU2212) + "5,50");
  EXPECT_EQ(sv.general(-2.5), std::string(kMinusU2212) + "2,5");
  EXPECT_EQ(sv.whole(-0.4f, 2), "00");  // zero has no sign in any locale
}

TEST(LocaleFormatTest, CAndPosixGiveTheDefault) {
  for (const char* tag : {"C", "POSIX", "C.UTF-8"}) {
    SCOPED_TRACE(tag);
    const NumberFormat f = number_format_for_locale(tag);
    EXPECT_EQ(f.minus_sign(), "-");
    EXPECT_EQ(f.decimal_separator(), ".");
    EXPECT_TRUE(check_locale_tag(tag));
  }
}

TEST(LocaleFormatTest, PosixNamesAreAccepted) {
  EXPECT_EQ(number_format_for_locale("de_DE.UTF-8").decimal_separator(), ",");
  EXPECT_EQ(number_format_for_locale("sv_SE").minus_sign(), kMinusU2212);
  EXPECT_TRUE(check_locale_tag("de_DE.UTF-8"));
  EXPECT_TRUE(check_locale_tag("sr_RS@latin"));
}

TEST(LocaleFormatTest, EmptyTagReadsTheEnvironment) {
  ScopedEnv lc_all("LC_ALL", nullptr);
  ScopedEnv lc_numeric("LC_NUMERIC", nullptr);
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(number_format_for_locale("").decimal_separator(), ",");
  {
    ScopedEnv numeric("LC_NUMERIC", "sv_SE.UTF-8");  // LC_NUMERIC beats LANG
    EXPECT_EQ(number_format_for_locale("").minus_sign(), kMinusU2212);
    ScopedEnv all("LC_ALL", "C");  // LC_ALL beats both
    EXPECT_EQ(number_format_for_locale("").decimal_separator(), ".");
    EXPECT_EQ(number_format_for_locale("").minus_sign(), "-");
  }
  {
    ScopedEnv all("LC_ALL", "");  // empty counts as unset
    EXPECT_EQ(number_format_for_locale("").decimal_separator(), ",");
  }
  {
    ScopedEnv unset("LANG", nullptr);
    EXPECT_EQ(number_format_for_locale("").decimal_separator(), ".");
    EXPECT_EQ(number_format_for_locale("").minus_sign(), "-");
  }
  {
    ScopedEnv posix("LANG", "POSIX");
    EXPECT_EQ(number_format_for_locale("").decimal_separator(), ".");
  }
}

TEST(LocaleFormatTest, InvalidTagsAreRejectedButStillFormat) {
  for (const char* tag : {"xx_!!", "123", "de DE", "xx", "zz-ZZ", "und", "de_DE.!!", "de_DE."}) {
    SCOPED_TRACE(tag);
    EXPECT_FALSE(check_locale_tag(tag));
  }
  // The fallback is ICU's root, whatever the environment says (ICU itself would use the
  // process's default locale, which here would be German).
  ScopedEnv lc_all("LC_ALL", "de_DE.UTF-8");
  for (const char* tag : {"xx_!!", "xx", "zz-ZZ"}) {
    SCOPED_TRACE(tag);
    const NumberFormat f = number_format_for_locale(tag);
    EXPECT_EQ(f.minus_sign(), "-");
    EXPECT_EQ(f.decimal_separator(), ".");
  }
}

TEST(LocaleFormatTest, ValidTags) {
  for (const char* tag : {"", "de-DE", "sv-SE", "en", "en-US", "de-XX", "fr-CH", "iw", "fil",
                          "zh-Hant-TW", "de-DE-u-nu-arab"}) {
    SCOPED_TRACE(tag);
    EXPECT_TRUE(check_locale_tag(tag));
  }
}

TEST(LocaleFormatTest, LatinDigitSymbolsEvenWhereTheLocaleDefaultsToOthers) {
  // Arabic defaults to Arabic-Indic digits and U+066B as separator; the formats write 0-9, so the
  // Latin-digit symbols are taken.
  EXPECT_EQ(number_format_for_locale("ar-EG").decimal_separator(), ".");
  EXPECT_EQ(number_format_for_locale("de-DE-u-nu-arab").decimal_separator(), ",");
}

}  // namespace
}  // namespace bv
