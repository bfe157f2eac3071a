// A whole number read from a whole text, for each integer type the app reads one into: the edges
// of the type's range, the forms that are not whole numbers, and the one message shape.
#include "core/whole_number.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

namespace bv {
namespace {

// A type and whether its readers take a sign: a seed, a shard's numbers, a script's integer.
template <class T, Sign S>
struct Reading {
  using Type = T;
  static constexpr bool negative = S == Sign::minus_allowed;
  static Result<T> parse(std::string_view text) { return parse_whole<T>(text, S); }
};

using Readings = ::testing::Types<Reading<std::uint64_t, Sign::none>, Reading<int, Sign::none>,
                                  Reading<std::int64_t, Sign::minus_allowed>>;

struct ReadingName {
  template <class R>
  static std::string GetName(int /*index*/) {
    using T = typename R::Type;
    return (std::is_signed_v<T> ? "Int" : "UInt") + std::to_string(8 * sizeof(T)) +
           (R::negative ? "WithSign" : "");
  }
};

// The decimal text one further from zero than `number` (which holds no 9s at its end).
std::string one_further(std::string number) {
  ++number.back();
  return number;
}

template <class R>
class WholeNumberTest : public ::testing::Test {};
TYPED_TEST_SUITE(WholeNumberTest, Readings, ReadingName);

TYPED_TEST(WholeNumberTest, ReadsTheWholeRangeAndNotOnePast) {
  using T = typename TypeParam::Type;
  constexpr T lowest = TypeParam::negative ? std::numeric_limits<T>::min() : T{0};
  constexpr T highest = std::numeric_limits<T>::max();
  const struct {
    std::string text;
    T value;
  } accepted[] = {{std::to_string(lowest), lowest},
                  {std::to_string(highest), highest},
                  {"0", 0},
                  {"7", 7},
                  {"007", 7}};
  for (const auto& [text, value] : accepted) {
    SCOPED_TRACE(text);
    const Result<T> read = TypeParam::parse(text);
    ASSERT_TRUE(read) << read.problem().what;
    EXPECT_EQ(*read, value);
  }
  EXPECT_FALSE(TypeParam::parse(one_further(std::to_string(highest))));
  if (TypeParam::negative) {
    EXPECT_FALSE(TypeParam::parse(one_further(std::to_string(lowest))));
    EXPECT_EQ(*TypeParam::parse("-1"), T(-1));
    EXPECT_EQ(*TypeParam::parse("-0"), T{0});
  } else {
    EXPECT_FALSE(TypeParam::parse("-1"));
    EXPECT_FALSE(TypeParam::parse("-0"));
  }
}

TYPED_TEST(WholeNumberTest, TakesDigitsOnlyWithNoSpacesOrPlus) {
  for (const char* text : {"", " 1", "1 ", "1\n", "+1", "1.0", "1e3", "0x10", "1_000", "--1", "-",
                           "1-", "a", "\xd9\xa1"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(TypeParam::parse(text));
  }
}

TYPED_TEST(WholeNumberTest, SaysWhatTheTextIsNotInOneShape) {
  using T = typename TypeParam::Type;
  const std::string lowest =
      TypeParam::negative ? std::to_string(std::numeric_limits<T>::min()) : "0";
  const Result<T> read = TypeParam::parse("12x");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.problem().kind, Problem::Kind::invalid);
  EXPECT_EQ(to_text(read.problem()), "\"12x\" is not a whole number from " + lowest + " to " +
                                         std::to_string(std::numeric_limits<T>::max()));
}

TEST(WholeNumber, ASignIsTakenOnlyByASignedType) {
  EXPECT_FALSE(parse_whole<std::uint64_t>("-1", Sign::minus_allowed));
  EXPECT_EQ(to_text(parse_whole<std::uint64_t>("-1", Sign::minus_allowed).problem()),
            "\"-1\" is not a whole number from 0 to 18446744073709551615");
  EXPECT_EQ(*parse_whole<int>("-2147483648", Sign::minus_allowed), std::numeric_limits<int>::min());
  EXPECT_FALSE(parse_whole<int>("-1"));
}

}  // namespace
}  // namespace bv
