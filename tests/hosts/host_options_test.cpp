// What the command line and the settings file resolve to before a runtime is made, and every
// bad setting or option named by its key.
#include "hosts/host_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace bv {
namespace {

using ::testing::HasSubstr;

// Hands HostOptions to resolve_host_config and checks either the HostConfig that comes back or the
// one Problem it reports. The fixture writes TOML text into a temporary folder and returns options
// that point at it, so a test can set option fields on top of the file's values. Failures of the
// same shape are rows of a table run by one parameterised body. The missing file has a test of its
// own, because its problem is of the unreadable kind, which the table's body rules out.
class HostOptionsTest : public ::testing::Test {
 protected:
  HostOptions with_settings(const std::string& toml) {
    HostOptions options;
    options.settings_file = dir.write("settings.toml", toml);
    return options;
  }
  test::TempDir dir;
};

TEST_F(HostOptionsTest, DefaultsNeedNoFile) {
  const Result<HostConfig> load = resolve_host_config(HostOptions{});
  ASSERT_TRUE(load) << to_text(load.problem());
  EXPECT_EQ(load->settings.app.platform, "android");
}

TEST_F(HostOptionsTest, TheLocaleOptionWinsOverTheSettingsLocale) {
  HostOptions options = with_settings("locale = \"de-DE\"\nplatform = \"ios\"\n");
  // Only the file speaks here, so the comma of de-DE shows its locale was read. Without this step
  // the point expected below could just as well be a default.
  EXPECT_EQ(resolve_host_config(options)->number_format.decimal_separator(), ",");
  options.locale = "en-US";
  options.platform = "desktop";
  const Result<HostConfig> load = resolve_host_config(options);
  ASSERT_TRUE(load) << to_text(load.problem());
  EXPECT_EQ(load->number_format.decimal_separator(), ".");
  EXPECT_EQ(load->settings.app.platform, "desktop");
}

TEST_F(HostOptionsTest, AMissingSettingsFileIsUnreadable) {
  HostOptions options;
  options.settings_file = dir.path() / "none.toml";
  const Result<HostConfig> load = resolve_host_config(options);
  ASSERT_FALSE(load);
  ASSERT_EQ(load.problems().size(), 1u);
  EXPECT_EQ(load.problem().kind, Problem::Kind::unreadable);
  EXPECT_EQ(load.problem().what, "settings file not found");
}

struct BadSetting {
  std::string name;
  std::string toml;  // empty: no settings file
  // Looked for in Problem::where and again in the text form: a key with its table (ads.app_id), an
  // option as typed (--dt), or "1:" for TOML that does not parse.
  std::string where;
  std::string what;
  // A plain function pointer, so a row's lambda cannot capture anything. Null for rows whose fault
  // is in the file.
  void (*adjust)(HostOptions&) = nullptr;
};
// googletest finds this by argument-dependent lookup, so it has to stay in BadSetting's namespace.
void PrintTo(const BadSetting& row, std::ostream* os) {
  *os << row.name;
}

class BadSettingTest : public HostOptionsTest, public ::testing::WithParamInterface<BadSetting> {};

TEST_P(BadSettingTest, IsNamedByItsKey) {
  const BadSetting& row = GetParam();
  // With no TOML the options stay at their defaults, so the problem can only come from what adjust
  // changes.
  HostOptions options = row.toml.empty() ? HostOptions{} : with_settings(row.toml);
  if (row.adjust != nullptr) row.adjust(options);
  const Result<HostConfig> load = resolve_host_config(options);
  ASSERT_FALSE(load);
  // Each row must break exactly one thing, since a second problem fails it too.
  ASSERT_EQ(load.problems().size(), 1u);
  const Problem& problem = load.problem();
  EXPECT_NE(problem.kind, Problem::Kind::unreadable);
  EXPECT_THAT(problem.where, HasSubstr(row.where));
  EXPECT_THAT(problem.what, HasSubstr(row.what));
  EXPECT_THAT(to_text(problem), HasSubstr(row.where));
}

// The lambda at the end makes a row's name part of the test's name, so names must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSettingTest,
    ::testing::Values(BadSetting{"UnknownKey", "colour = \"red\"\n", "colour", "unknown key"},
                      BadSetting{"UnknownKeyInATable", "[ads]\nbanner = \"x\"\n", "ads.banner",
                                 "unknown key in [ads]"},
                      BadSetting{"WrongType", "platform = 3\n", "platform", "expected a string"},
                      BadSetting{"MalformedAppId", "[ads]\napp_id = \"sim-ad-pub-123~4\"\n",
                                 "ads.app_id", "16 digits"},
                      BadSetting{"MalformedTestDevice", "[ads]\ntest_device = \"ABC\"\n",
                                 "ads.test_device", "32 lowercase hex characters"},
                      BadSetting{"MalformedToml", "platform = \n", "1:", "malformed TOML"},
                      BadSetting{"UnknownLocaleInTheFile", "locale = \"zz-ZZ\"\n", "locale",
                                 "not a locale tag"},
                      BadSetting{"UnknownLocaleOption", "", "--locale", "not a locale tag",
                                 [](HostOptions& o) { o.locale = "de DE"; }},
                      BadSetting{"ZeroDelta", "", "--dt", "0.000001 ... 60 seconds",
                                 [](HostOptions& o) { o.delta_seconds = 0.0f; }},
                      BadSetting{"NegativeFixedStep", "", "--fixed-dt", "0.0001 ... 1 seconds",
                                 [](HostOptions& o) { o.fixed_delta_seconds = -0.02f; }},
                      BadSetting{"EmptyPlatform", "", "--platform",
                                 "expected one of android, ios, desktop, got \"\"",
                                 [](HostOptions& o) { o.platform = ""; }}),
    [](const ::testing::TestParamInfo<BadSetting>& row) { return row.param.name; });

}  // namespace
}  // namespace bv
