/*
 * Exercises the reading and checking of settings written in TOML. parse_settings turns text into a
 * Settings value and a list of problems, with the defaults standing in for keys the text leaves
 * out; load_settings does the same for a path, and check_settings judges a value built in code.
 * Each problem carries a file name, a `where` that gives the key, the position or both, a message
 * and a kind. Single tests pin the rules for defaults, positions and order, and a table at the end
 * runs small faulty inputs, each of which must give exactly one problem.
 */
#include "engine/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace bv {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Joins the problems into one line each, as "file: where: what", for streaming after an assertion.
// An empty list gives "(no problems)", so a failure that expected problems and got none still
// prints something readable.
std::string describe(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& p : problems) {
    text += p.file + ": " + p.where + ": " + p.what + "\n";
  }
  return text.empty() ? "(no problems)" : text;
}

// Every value differs from its default, so a key read into the wrong place shows.
constexpr std::string_view full_file = R"(platform = "ios"
locale = "de-DE"

[ads]
app_id = "sim-ad-pub-1234567890123456~0987654321"
banner_unit = "sim-ad-pub-1234567890123456/1111111111"
fullscreen_unit = "sim-ad-pub-1234567890123456/2222222222"
rewarded_unit = "sim-ad-pub-1234567890123456/3333333333"
test_device = "0123456789abcdef0123456789abcdef"

[ads.network]
fill = false
online = false
latency = 1.25
reward_type = "gems"
reward_amount = 3.5

[share]
store_host = "play.example.net"
outbox = "out/sheets"
)";

TEST(SettingsTest, DefaultsAreOfTheirFormsAndPassTheirOwnChecks) {
  const Settings defaults = default_settings();
  // Parsing also checks values the file never mentions, so a default that broke a rule would put a
  // problem into the result of an empty file.
  EXPECT_THAT(check_settings(defaults, "defaults"), IsEmpty());
  EXPECT_EQ(defaults.app.platform, "android");
  EXPECT_EQ(defaults.locale, "");
  EXPECT_EQ(defaults.share_outbox, "");
  // The form adds up to 38 characters: 11 for the prefix "sim-ad-pub-", 16 digits of publisher
  // number, one "~" and 10 more digits.
  EXPECT_EQ(defaults.app.ads.app_id.size(), 38u);
  EXPECT_THAT(defaults.app.ads.app_id, StartsWith(ad_publisher_prefix));
  EXPECT_TRUE(defaults.network.fill);
  EXPECT_TRUE(defaults.network.online);
  EXPECT_DOUBLE_EQ(defaults.network.latency_seconds, 0.5);
  EXPECT_EQ(defaults.network.reward_type, "coins");
  EXPECT_DOUBLE_EQ(defaults.network.reward_amount, 10.0);
  // An empty host name is refused by the checks, so unlike the locale and the outbox this setting
  // cannot use an empty string to mean that it is unset.
  EXPECT_FALSE(defaults.app.store_host.empty());
}

TEST(SettingsTest, EmptyFileGivesTheDefaults) {
  const SettingsLoad load = parse_settings("", "empty.toml");
  // The problems are asserted first, and the description is streamed in, so that a failure here
  // shows what the parser objected to rather than a series of mismatched values.
  ASSERT_THAT(load.problems, IsEmpty()) << describe(load.problems);
  const Settings defaults = default_settings();
  EXPECT_EQ(load.settings.app.ads.app_id, defaults.app.ads.app_id);
  EXPECT_EQ(load.settings.app.ads.rewarded_unit, defaults.app.ads.rewarded_unit);
  EXPECT_EQ(load.settings.app.store_host, defaults.app.store_host);
  EXPECT_EQ(load.settings.app.platform, "android");
}

TEST(SettingsTest, FullFileSetsEveryKey) {
  // The app id and the three units in this text share the publisher number 1234567890123456. They
  // have to, because a unit whose publisher differs from that of the app id is itself a problem
  // and the list would no longer be empty.
  const SettingsLoad load = parse_settings(full_file, "full.toml");
  ASSERT_THAT(load.problems, IsEmpty()) << describe(load.problems);
  const Settings& s = load.settings;
  EXPECT_EQ(s.app.platform, "ios");
  EXPECT_EQ(s.locale, "de-DE");
  EXPECT_EQ(s.app.ads.app_id, "sim-ad-pub-1234567890123456~0987654321");
  EXPECT_EQ(s.app.ads.banner_unit, "sim-ad-pub-1234567890123456/1111111111");
  EXPECT_EQ(s.app.ads.fullscreen_unit, "sim-ad-pub-1234567890123456/2222222222");
  EXPECT_EQ(s.app.ads.rewarded_unit, "sim-ad-pub-1234567890123456/3333333333");
  EXPECT_EQ(s.app.ads.test_device, "0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(s.network.fill);
  EXPECT_FALSE(s.network.online);
  EXPECT_DOUBLE_EQ(s.network.latency_seconds, 1.25);
  EXPECT_EQ(s.network.reward_type, "gems");
  EXPECT_DOUBLE_EQ(s.network.reward_amount, 3.5);
  EXPECT_EQ(s.app.store_host, "play.example.net");
  EXPECT_EQ(s.share_outbox, "out/sheets");
}

// TOML keeps integers and floats apart as types, so `latency = 2` arrives as an integer and has to
// be converted to 2.0 instead of being refused as the wrong type.
TEST(SettingsTest, IntegersAreAcceptedForNumbers) {
  const SettingsLoad load =
      parse_settings("[ads.network]\nlatency = 2\nreward_amount = 25\n", "ints.toml");
  ASSERT_THAT(load.problems, IsEmpty()) << describe(load.problems);
  EXPECT_DOUBLE_EQ(load.settings.network.latency_seconds, 2.0);
  EXPECT_DOUBLE_EQ(load.settings.network.reward_amount, 25.0);
}

// Tables are found by their structure and not by how they are written: an inline table under the
// dotted key `ads.network` must land in the same setting as `fill` under an [ads.network] header.
TEST(SettingsTest, DottedKeysAndInlineTablesAreTheSameKeys) {
  const SettingsLoad load =
      parse_settings("ads.network = { fill = false }\nshare.outbox = \"sheets\"\n", "dotted.toml");
  ASSERT_THAT(load.problems, IsEmpty()) << describe(load.problems);
  EXPECT_FALSE(load.settings.network.fill);
  EXPECT_EQ(load.settings.share_outbox, "sheets");
}

// Zero is the lowest latency accepted; the row latency_negative in the table below holds the other
// side of this limit with -0.5.
TEST(SettingsTest, ZeroLatencyIsAllowed) {
  const SettingsLoad load = parse_settings("[ads.network]\nlatency = 0.0\n", "zero.toml");
  EXPECT_THAT(load.problems, IsEmpty()) << describe(load.problems);
}

TEST(SettingsTest, ProblemsNameTheFileAndTheLineOfTheValue) {
  const SettingsLoad load = parse_settings("\n[ads]\ntest_device = \"ABCDEF\"\n", "positions.toml");
  ASSERT_EQ(load.problems.size(), 1u) << describe(load.problems);
  EXPECT_EQ(load.problems[0].file, "positions.toml");
  EXPECT_EQ(load.problems[0].where, "ads.test_device (3:15)");
}

// One faulty key must not stop the reading. A wrong type, an unknown key and a badly formed host
// name come from three separate checks and still end up in one list.
TEST(SettingsTest, EveryMistakeIsReportedAtOnce) {
  const SettingsLoad load = parse_settings(
      "platform = 1\ncolour = \"red\"\n[share]\nstore_host = \"a b\"\n", "many.toml");
  // The count is asserted, not merely expected, because the lines below index into the list and
  // would read past its end if a problem were missing.
  ASSERT_EQ(load.problems.size(), 3u) << describe(load.problems);
  // The order is fixed too: here the problems follow the order of the text, with the key in
  // [share] after both top-level ones.
  EXPECT_THAT(load.problems[0].where, StartsWith("platform"));
  EXPECT_THAT(load.problems[1].where, StartsWith("colour"));
  EXPECT_THAT(load.problems[2].where, StartsWith("share.store_host"));
}

TEST(SettingsTest, AppIdOfAnotherPublisherThanTheDefaultUnitsFlagsEachUnit) {
  // The units left at their defaults carry the placeholder publisher, not the file's.
  const SettingsLoad load = parse_settings(
      "[ads]\napp_id = \"sim-ad-pub-1234567890123456~0987654321\"\n", "app_only.toml");
  ASSERT_EQ(load.problems.size(), 3u) << describe(load.problems);
  // These three compare the whole of `where`, not just its start. The units are not written in the
  // file, so there is no line and column to add after the key.
  EXPECT_EQ(load.problems[0].where, "ads.banner_unit");
  EXPECT_EQ(load.problems[1].where, "ads.fullscreen_unit");
  EXPECT_EQ(load.problems[2].where, "ads.rewarded_unit");
  EXPECT_THAT(load.problems[0].what, HasSubstr("publisher"));
}

// A malformed app id offers no publisher number to compare with, so the units are held against
// each other instead. Two of them keep the default publisher and the rewarded unit carries
// 9999999999999999, so only that one is flagged, next to the app id itself.
TEST(SettingsTest, UnitsDisagreeingAmongThemselvesAreFlaggedWhenTheAppIdIsBad) {
  Settings settings = default_settings();
  settings.app.ads.app_id = "nonsense";
  settings.app.ads.rewarded_unit = "sim-ad-pub-9999999999999999/0000000003";
  const std::vector<Problem> problems = check_settings(settings, "code");
  ASSERT_EQ(problems.size(), 2u) << describe(problems);
  EXPECT_EQ(problems[0].where, "ads.app_id");
  EXPECT_EQ(problems[1].where, "ads.rewarded_unit");
  // The second argument of check_settings becomes the `file` of the problems, so settings built in
  // code can be given a label that is no path.
  EXPECT_EQ(problems[1].file, "code");
}

TEST(SettingsTest, UnknownKeyListsTheKnownOnes) {
  const SettingsLoad load = parse_settings("[ads]\nbanner = \"x\"\n", "typo.toml");
  ASSERT_EQ(load.problems.size(), 1u) << describe(load.problems);
  EXPECT_EQ(load.problems[0].where, "ads.banner (2:1)");
  EXPECT_THAT(load.problems[0].what, HasSubstr("unknown key in [ads]"));
  // The list of known names ends with the subtable `network`, so a misspelt table name gets the
  // same help as a misspelt key. Adding a key to [ads] means extending this text.
  EXPECT_THAT(
      load.problems[0].what,
      HasSubstr("app_id, banner_unit, fullscreen_unit, rewarded_unit, test_device, network"));
}

TEST(SettingsTest, MissingFileIsAProblem) {
  // The directory is fresh and nothing is written to it, so the path is known to lead nowhere.
  const test::TempDir dir;
  const SettingsLoad load = load_settings(dir.path() / "absent.toml");
  ASSERT_EQ(load.problems.size(), 1u);
  EXPECT_EQ(load.problems[0].file, (dir.path() / "absent.toml").string());
  EXPECT_THAT(load.problems[0].what, HasSubstr("not found"));
  // The kind tells a file that could not be read from one that was read and found wrong, without
  // the caller having to search the message.
  EXPECT_EQ(load.problems[0].kind, Problem::Kind::unreadable);
}

// A directory exists, so it must not be called "not found"; it gets its own message but shares the
// kind `unreadable` with the missing file.
TEST(SettingsTest, DirectoryIsAProblem) {
  const test::TempDir dir;
  const SettingsLoad load = load_settings(dir.path());
  ASSERT_EQ(load.problems.size(), 1u);
  EXPECT_THAT(load.problems[0].what, HasSubstr("cannot read"));
  EXPECT_EQ(load.problems[0].kind, Problem::Kind::unreadable);
}

TEST(SettingsTest, LoadsAFileFromDisk) {
  const test::TempDir dir;
  const std::filesystem::path file = dir.write("settings.toml", full_file);
  const SettingsLoad load = load_settings(file);
  ASSERT_THAT(load.problems, IsEmpty()) << describe(load.problems);
  // One value is enough here, since FullFileSetsEveryKey already compares each key of the same
  // text; this test is about the way from disk to the parser.
  EXPECT_EQ(load.settings.app.store_host, "play.example.net");

  const SettingsLoad bad = load_settings(dir.write("bad.toml", "locale = 5\n"));
  ASSERT_EQ(bad.problems.size(), 1u);
  // When loading from a path, `file` holds the full path and not just the file name.
  EXPECT_EQ(bad.problems[0].file, (dir.path() / "bad.toml").string());
  EXPECT_EQ(bad.problems[0].kind, Problem::Kind::invalid) << "read, but wrong";
}

// One row of the table: a TOML text with a single fault, and what the resulting problem must say.
// The name becomes part of the test name, so it has to be unique among the rows and made of
// letters, digits and underscores.
struct BadSettings {
  const char* name;
  const char* toml;
  const char* key;  // `where` starts with it
  const char* what_fragment;
};

// Rows print as their names in test output.
void PrintTo(const BadSettings& row, std::ostream* out) {
  *out << row.name;
}

// Has no state of its own; it exists to tie the row type to the tests, which fetch their row with
// GetParam.
class SettingsBadInputTest : public ::testing::TestWithParam<BadSettings> {};

// Exactly one problem is required, so a fault must not set off further ones. A bad app id, for
// example, must not flag the units as well, and an unknown table must not have the keys inside it
// reported separately.
TEST_P(SettingsBadInputTest, IsOneProblemNamingItsKey) {
  const BadSettings& bad = GetParam();
  const SettingsLoad load = parse_settings(bad.toml, "bad.toml");
  ASSERT_EQ(load.problems.size(), 1u) << describe(load.problems);
  const Problem& problem = load.problems[0];
  EXPECT_EQ(problem.file, "bad.toml");
  EXPECT_THAT(problem.where, StartsWith(bad.key));
  const std::string_view key = bad.key;
  // Keys ending in a colon belong to the malformed rows, where `where` is a bare position such as
  // "1:12" and a column follows directly. For the others the next character must be the space
  // before the position, or nothing: the key "ads.banner" would otherwise also match
  // "ads.banner_unit (2:15)", where an underscore follows.
  if (!key.ends_with(':')) {  // the key itself, not a longer one that merely starts the same way
    EXPECT_TRUE(problem.where.size() == key.size() || problem.where[key.size()] == ' ')
        << problem.where;
  }
  EXPECT_THAT(problem.what, HasSubstr(bad.what_fragment));
}

// Rows change one thing at a time so that the intended check is the one that answers.
// app_id_letter keeps the length of 38 and puts an "x" in place of the last publisher digit, so it
// passes the length check and fails on the digits, while app_id_short_publisher drops a digit and
// fails on the length. test_device_not_hex likewise has 32 characters and ends in "g". In
// store_host_control the doubled backslash leaves the escape to TOML, so the value holds a real
// line feed, shown as \x0a in the message.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsBadInputTest,
    ::testing::Values(
        // Unknown keys and tables.
        BadSettings{"unknown_top_key", "colour = 1\n", "colour", "unknown key"},
        BadSettings{"unknown_table", "[audio]\nvolume = 1\n", "audio", "unknown table"},
        BadSettings{"unknown_ads_key", "[ads]\nbanner = \"x\"\n", "ads.banner", "unknown key"},
        BadSettings{"unknown_network_key", "[ads.network]\nspeed = 2\n", "ads.network.speed",
                    "unknown key"},
        BadSettings{"unknown_share_key", "[share]\nhost = \"a.b\"\n", "share.host", "unknown key"},
        BadSettings{"unknown_subtable", "[share.extra]\n", "share.extra", "unknown table"},
        // Wrong types.
        BadSettings{"platform_int", "platform = 3\n", "platform",
                    "expected a string, found an integer"},
        BadSettings{"platform_date", "platform = 1979-05-27\n", "platform", "found a date"},
        BadSettings{"locale_bool", "locale = true\n", "locale",
                    "expected a string, found a boolean"},
        BadSettings{"ads_string", "ads = \"x\"\n", "ads", "expected a table, found a string"},
        BadSettings{"ads_array_of_tables", "[[ads]]\napp_id = \"x\"\n", "ads",
                    "expected a table, found an array"},
        BadSettings{"network_int", "[ads]\nnetwork = 1\n", "ads.network", "expected a table"},
        BadSettings{"share_array", "share = [1]\n", "share", "expected a table, found an array"},
        BadSettings{"app_id_int", "[ads]\napp_id = 1\n", "ads.app_id", "expected a string"},
        BadSettings{"fill_string", "[ads.network]\nfill = \"yes\"\n", "ads.network.fill",
                    "expected a boolean, found a string"},
        BadSettings{"online_int", "[ads.network]\nonline = 1\n", "ads.network.online",
                    "expected a boolean"},
        BadSettings{"latency_string", "[ads.network]\nlatency = \"fast\"\n", "ads.network.latency",
                    "expected a number, found a string"},
        BadSettings{"reward_type_int", "[ads.network]\nreward_type = 5\n",
                    "ads.network.reward_type", "expected a string"},
        BadSettings{"reward_amount_string", "[ads.network]\nreward_amount = \"10\"\n",
                    "ads.network.reward_amount", "expected a number"},
        BadSettings{"store_host_int", "[share]\nstore_host = 80\n", "share.store_host",
                    "expected a string"},
        BadSettings{"outbox_bool", "[share]\noutbox = false\n", "share.outbox",
                    "expected a string"},
        // Numbers out of range.
        BadSettings{"latency_negative", "[ads.network]\nlatency = -0.5\n", "ads.network.latency",
                    ">= 0"},
        BadSettings{"latency_infinite", "[ads.network]\nlatency = inf\n", "ads.network.latency",
                    "finite"},
        BadSettings{"latency_nan", "[ads.network]\nlatency = nan\n", "ads.network.latency",
                    "finite"},
        BadSettings{"reward_amount_infinite", "[ads.network]\nreward_amount = -inf\n",
                    "ads.network.reward_amount", "finite"},
        // Identifiers not of their forms.
        BadSettings{"app_id_other_prefix",
                    "[ads]\napp_id = \"ca-app-pub-1234567890123456~0987654321\"\n", "ads.app_id",
                    "sim-ad-pub-"},
        BadSettings{"app_id_unit_separator",
                    "[ads]\napp_id = \"sim-ad-pub-0000000000000000/0000000000\"\n", "ads.app_id",
                    "'~'"},
        BadSettings{"app_id_short_publisher",
                    "[ads]\napp_id = \"sim-ad-pub-000000000000000~0000000000\"\n", "ads.app_id",
                    "38 characters"},
        BadSettings{"app_id_letter", "[ads]\napp_id = \"sim-ad-pub-000000000000000x~0000000000\"\n",
                    "ads.app_id", "16 digits"},
        BadSettings{"app_id_trailing",
                    "[ads]\napp_id = \"sim-ad-pub-0000000000000000~0000000000 \"\n", "ads.app_id",
                    "got \"sim-ad-pub-0000000000000000~0000000000 \""},
        BadSettings{"app_id_empty", "[ads]\napp_id = \"\"\n", "ads.app_id", "got \"\""},
        BadSettings{"banner_app_separator",
                    "[ads]\nbanner_unit = \"sim-ad-pub-0000000000000000~0000000001\"\n",
                    "ads.banner_unit", "'/'"},
        BadSettings{"fullscreen_short",
                    "[ads]\nfullscreen_unit = \"sim-ad-pub-0000000000000000/000000002\"\n",
                    "ads.fullscreen_unit", "10 digits"},
        BadSettings{"rewarded_other_publisher",
                    "[ads]\nrewarded_unit = \"sim-ad-pub-0000000000000001/0000000003\"\n",
                    "ads.rewarded_unit", "publisher number 0000000000000001 differs"},
        BadSettings{"test_device_upper",
                    "[ads]\ntest_device = \"0123456789ABCDEF0123456789ABCDEF\"\n",
                    "ads.test_device", "32 lowercase hex"},
        BadSettings{"test_device_short",
                    "[ads]\ntest_device = \"0123456789abcdef0123456789abcde\"\n", "ads.test_device",
                    "32 lowercase hex"},
        BadSettings{"test_device_not_hex",
                    "[ads]\ntest_device = \"0123456789abcdef0123456789abcdeg\"\n",
                    "ads.test_device", "32 lowercase hex"},
        BadSettings{"store_host_empty", "[share]\nstore_host = \"\"\n", "share.store_host",
                    "host name"},
        BadSettings{"store_host_path", "[share]\nstore_host = \"apps.example.org/evil\"\n",
                    "share.store_host", "host name"},
        BadSettings{"store_host_port", "[share]\nstore_host = \"apps.example.org:8080\"\n",
                    "share.store_host", "host name"},
        BadSettings{"store_host_user", "[share]\nstore_host = \"me@apps.example.org\"\n",
                    "share.store_host", "host name"},
        BadSettings{"store_host_scheme", "[share]\nstore_host = \"https://apps.example.org\"\n",
                    "share.store_host", "host name"},
        BadSettings{"store_host_query", "[share]\nstore_host = \"a.org?x=1#y\"\n",
                    "share.store_host", "host name"},
        BadSettings{"store_host_space", "[share]\nstore_host = \"apps example.org\"\n",
                    "share.store_host", "host name"},
        BadSettings{"store_host_empty_label", "[share]\nstore_host = \"apps..org\"\n",
                    "share.store_host", "host name"},
        BadSettings{"store_host_leading_dot", "[share]\nstore_host = \".apps.org\"\n",
                    "share.store_host", "host name"},
        BadSettings{"store_host_hyphen_edge", "[share]\nstore_host = \"-apps.org\"\n",
                    "share.store_host", "host name"},
        BadSettings{"store_host_non_ascii", "[share]\nstore_host = \"caf\xC3\xA9.org\"\n",
                    "share.store_host", "host name"},
        BadSettings{"store_host_control", "[share]\nstore_host = \"apps.org\\n\"\n",
                    "share.store_host", "got \"apps.org\\x0a\""},
        // Not TOML at all: the position is the whole of `where`.
        BadSettings{"malformed", "platform = \n", "1:", "malformed TOML"},
        BadSettings{"unclosed_table", "[ads\napp_id = \"x\"\n", "1:", "malformed TOML"},
        BadSettings{"duplicate_key", "locale = \"a\"\nlocale = \"b\"\n", "2:", "malformed TOML"},
        BadSettings{"not_utf8", "locale = \"\xFF\"\n", "1:", "malformed TOML"}),
    [](const ::testing::TestParamInfo<BadSettings>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace bv
