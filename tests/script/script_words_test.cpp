// Splitting scenario lines into words: spaces, quotes, escapes and comments.
#include "script/script_words.h"

#include <cstdint>
#include <optional>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bv {
namespace {

using Words = std::vector<std::string>;

TEST(ScriptWords, SplitsAsTheLanguageSays) {
  struct Row {
    std::string line;
    Words words;
  };
  // The last row shows that a quote neither starts nor ends a word: a"b c"d has no space outside
  // its quotes, so it stays one word, ab cd. A # inside quotes is text, while the ones outside, at
  // the start of a line or after a space, drop the rest of it.
  for (const Row& row : {
           Row{"press Songs/Song5/Lock", {"press", "Songs/Song5/Lock"}},
           Row{"  frames\t 3  ", {"frames", "3"}},
           Row{"expect log \"video show\"", {"expect", "log", "video show"}},
           Row{R"(expect X.text "say \"hi\" \\ back")", {"expect", "X.text", R"(say "hi" \ back)"}},
           Row{R"(expect X.text "a\nb")", {"expect", "X.text", R"(a\nb)"}},  // other escapes stay
           Row{"expect X.text \"\"", {"expect", "X.text", ""}},
           Row{"frames 3 # the countdown's first display", {"frames", "3"}},
           Row{"expect X.text \"# not a comment\"", {"expect", "X.text", "# not a comment"}},
           Row{"expect X.color \"#3a2a60\"", {"expect", "X.color", "#3a2a60"}},
           Row{"# only a comment", {}},
           Row{"", {}},
           Row{"a\"b c\"d", {"ab cd"}},
       }) {
    SCOPED_TRACE(row.line);
    const Result<Words> split = split_words(row.line);
    ASSERT_TRUE(split) << split.problem().what;
    EXPECT_EQ(*split, row.words);
  }
}

TEST(ScriptWords, AnUnterminatedQuoteIsAnError) {
  const Result<Words> split = split_words("expect log \"video show");
  ASSERT_FALSE(split);
  EXPECT_EQ(split.problem().what, "unterminated quote");
}

TEST(ScriptWords, QuotedWordsSplitBackToThemselves) {
  // Each word would change if written bare: "two words" would split in two, #hash would be dropped
  // as a comment and the empty word would vanish. "plain" is the ordinary case.
  for (const std::string word : {"plain", "two words", "", "say \"hi\"", "back\\slash", "#hash"}) {
    SCOPED_TRACE(word);
    // The leading x makes a lost word visible: the empty word has to come back as a second, empty
    // entry, not as a list holding x alone.
    EXPECT_EQ(*split_words("x " + quoted_word(word)), (Words{"x", word}));
  }
}

TEST(ScriptWords, IntegersAreWholeWordsWithAnOptionalMinus) {
  // The long rows sit on both edges of the 64-bit range. One step past either edge gives no value
  // instead of a clamped or wrapped one. The minimum has to parse although its digits without the
  // minus exceed INT64_MAX.
  const std::pair<std::string, std::optional<std::int64_t>> rows[] = {
      {"12", 12},
      {"-3", -3},
      {"007", 7},
      {"-0", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"+1", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"3 ", std::nullopt},
      {"x", std::nullopt},
  };
  for (const auto& [word, value] : rows) {
    SCOPED_TRACE(word);
    EXPECT_EQ(parse_integer(word), value);
  }
}

}  // namespace
}  // namespace bv
