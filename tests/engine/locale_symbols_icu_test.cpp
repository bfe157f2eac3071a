// ICU bound on first use: the build's libraries give every function, and a library or function
// that is not there is a problem naming it (and, through the symbols, the locale), never a crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <unicode/uvernum.h>

#include "core/result.h"
#include "engine/locale_symbols_icu.h"
#include "engine/locale_symbols_icu_library.h"

namespace bv {
namespace {

using ::testing::HasSubstr;

const char* const common_library = "libicuuc.so." U_ICU_VERSION_SHORT;
const char* const format_library = "libicui18n.so." U_ICU_VERSION_SHORT;

TEST(IcuLibraryTest, TheBuildsLibrariesGiveTheSymbols) {
  const Result<IcuFunctions>& icu = build_icu();
  ASSERT_TRUE(icu) << icu.problem().what;
  EXPECT_EQ(&build_icu(), &icu);  // loaded once

  const Result<std::optional<NumberFormat>> german = icu_locale_symbols(icu, "de-DE");
  ASSERT_TRUE(german && german->has_value());
  EXPECT_EQ((*german)->decimal_separator(), ",");
  const Result<std::optional<NumberFormat>> unknown = icu_locale_symbols(icu, "zz-ZZ");
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(unknown->has_value());
}

struct MissingRow {
  const char* name;
  const char* common;
  const char* format;
  std::vector<std::string> named;  // what the problem must name

  friend void PrintTo(const MissingRow& row, std::ostream* out) { *out << row.name; }
};

class IcuMissingTest : public ::testing::TestWithParam<MissingRow> {};

TEST_P(IcuMissingTest, IsAProblemNamingWhatIsMissingAndTheLocale) {
  const MissingRow& row = GetParam();
  const Result<IcuFunctions> icu = load_icu(row.common, row.format);
  ASSERT_FALSE(icu);
  const Result<std::optional<NumberFormat>> symbols = icu_locale_symbols(icu, "de-DE");
  ASSERT_FALSE(symbols);
  EXPECT_THAT(symbols.problem().what, HasSubstr("\"de-DE\""));
  for (const std::string& name : row.named) {
    EXPECT_THAT(symbols.problem().what, HasSubstr(name));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IcuMissingTest,
    ::testing::Values(MissingRow{"NoCommonLibrary",
                                 "libicuuc.so.0-not-installed",
                                 format_library,
                                 {"libicuuc.so.0-not-installed"}},
                      MissingRow{"NoFormatLibrary",
                                 common_library,
                                 "libicui18n.so.0-not-installed",
                                 {"libicui18n.so.0-not-installed"}},
                      // A library that loads but is not ICU: each function it lacks is named.
                      MissingRow{"NotIcu",
                                 common_library,
                                 "libc.so.6",
                                 {"libc.so.6", "unum_open_" U_ICU_VERSION_SHORT,
                                  "unum_getSymbol_" U_ICU_VERSION_SHORT}}),
    [](const ::testing::TestParamInfo<MissingRow>& row) { return row.param.name; });

}  // namespace
}  // namespace bv
