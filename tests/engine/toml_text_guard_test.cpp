/*
 * Checks the guard that looks through TOML text before the TOML library sees it and refuses
 * non-ASCII characters outside strings and comments, or after certain backslashes. A table feeds
 * texts to toml_text_problem and compares the position and the message; a second test shows the
 * same refusal coming out of parse_settings as an ordinary problem.
 */
#include "engine/toml_text_guard.h"

#include <gtest/gtest.h>

#include "engine/settings.h"

namespace bv {
namespace {

// Lines and columns count from 1, which leaves 0 free to mark texts that must pass. `what` needs
// to be only a part of the message.
struct GuardRow {
  std::string_view name;
  std::string_view text;
  std::size_t line = 0;  // 0: the text passes
  std::size_t column = 0;
  std::string_view what = {};
};

// Every place where the TOML library asks whether a character is whitespace, with characters at
// both ends of the ranges its table gets wrong; and the places where any character is fine.
TEST(TomlTextGuard, RefusesNonAsciiWhereTomlAsksForWhitespace) {
  // Columns count up to the offending character. In AfterAClosingRunOfQuotes the string may end in
  // two quotes of its own before the closing three, so all five belong to it and the character in
  // column 14 is the first outside.
  for (const GuardRow& row : {
           GuardRow{"AfterAValue", "platform = \"a\"\u00e9\n", 1, 15, "U+00E9 stands outside"},
           GuardRow{"LowEndOfTheHole", "platform = \"a\"\u00a1\n", 1, 15, "U+00A1"},
           GuardRow{"HighEndOfTheHole", "platform = \"a\" \u0499\n", 1, 16, "U+0499"},
           GuardRow{"SecondHole", "platform = \"a\"\ufb26\n", 1, 15, "U+FB26"},
           GuardRow{"AfterAKey", "a\u00e9 = 1\n", 1, 2, "U+00E9"},
           GuardRow{"InADottedKey", "[ads]\nnetwork .\u00e9 = 1\n", 2, 10, "U+00E9"},
           GuardRow{"AfterALiteralString", "x = 'a'\u0400\n", 1, 8, "U+0400"},
           GuardRow{"NotUtf8", "x = 1\xe9\n", 1, 6, "the byte 0xE9"},
           GuardRow{"AfterALineEndingBackslash", "x = \"\"\"a\\\n   \u00e8\"\"\"\n", 2, 4,
                    "follows a line-ending backslash"},
           GuardRow{"AfterABackslashAndSpaces", "x = \"\"\"a\\  \u00e8\n\"\"\"\n", 1, 12,
                    "follows a line-ending backslash"},
           GuardRow{"AsAnEscape", "x = \"\"\"a\\\u00e9\"\"\"\n", 1, 10, "starts no escape"},
           GuardRow{"AfterAClosingRunOfQuotes", "x = \"\"\"a\"\"\"\"\"\u00e9\n", 1, 14, "U+00E9"},
           GuardRow{"InABasicString", "x = \"pi\u00e8ce \\\" \u00e9\"\n"},
           GuardRow{"InALiteralString", "x = '\u00e9\\'\n"},
           GuardRow{"InAMultiLineString", "x = \"\"\"\u00e9\n\u0400 \"\" \u00e9\"\"\"\"\n"},
           GuardRow{"InAMultiLineLiteral", "x = '''\u00e9'' \u00e9'''\n"},
           GuardRow{"InAComment", "x = 1 # \u00e9 \ufb26\n"},
           GuardRow{"AfterAByteOrderMark", "\xef\xbb\xbfx = 1\n"},
       }) {
    SCOPED_TRACE(row.name);
    const std::optional<TextProblem> problem = toml_text_problem(row.text);
    if (row.line == 0) {
      // The message is streamed only on failure, when `problem` does hold a value.
      EXPECT_FALSE(problem) << problem->what;
      continue;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, row.line);
    EXPECT_EQ(problem->column, row.column);
    EXPECT_NE(problem->what.find(row.what), std::string::npos) << problem->what;
  }
}

TEST(TomlTextGuard, SettingsReadingStopsBeforeTheLibrary) {
  const SettingsLoad load = parse_settings("platform = \"ios\"\u00e9\n", "s.toml");
  ASSERT_EQ(load.problems.size(), 1u);
  // `platform = "ios"` fills 16 columns, so the stray character is in column 17.
  EXPECT_EQ(load.problems[0].where, "1:17");
  EXPECT_EQ(load.problems[0].what,
            "malformed TOML: the character U+00E9 stands outside a string or a comment, where "
            "TOML takes only ASCII characters");
  const SettingsLoad fine = parse_settings("[ads.network]\nreward_type = \"pi\u00e8ces\"\n", "s");
  EXPECT_TRUE(fine.problems.empty());
  EXPECT_EQ(fine.settings.network.reward_type, "pi\u00e8ces");
}

}  // namespace
}  // namespace bv
