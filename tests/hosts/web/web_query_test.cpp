// The page's address read as play's options: each parameter where play keeps it, a file's URL
// mapped into /input without ever leaving it, and a clear line for every bad parameter.
#include "hosts/web/web_query.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

// Passes query strings to read_web_query and checks the WebLaunch it returns: the options, whether
// a script plays, and the lines describing problems. Values that name something to fetch come back
// as paths under /input, and the others land in the options as decoded values. The naming of a
// fetched file is also tested directly through fetched_file. Bad input is reported as text in the
// problems list, so a caller has to look there before using the options.
TEST(WebQueryTest, WithoutParametersTheAppStartsOnTheShippedContent) {
  for (const char* query : {"", "?", "?&&"}) {
    SCOPED_TRACE(query);
    const WebLaunch launch = read_web_query(query);
    EXPECT_TRUE(launch.problems.empty());
    EXPECT_FALSE(launch.plays_script);
    EXPECT_EQ(launch.options.content, "/content");
    EXPECT_EQ(launch.options.scene, 0);
    // Tells a dt given in the address from the default, which the number alone could not do.
    EXPECT_FALSE(launch.options.delta_given);
  }
}

TEST(WebQueryTest, EachParameterLandsWherePlayKeepsIt) {
  // The script's value decodes to "scripts/walk through.script", keeps its last part and has the
  // space replaced, giving walk_through.script. The '+' in settings takes the same way. Content is
  // a folder, so its own name "other/" is dropped.
  const WebLaunch launch = read_web_query(
      "?script=scripts/walk%20through.script&content=other/&settings=s/my+settings.toml"
      "&scene=1&locale=de-DE&platform=ios&dt=0.05");
  EXPECT_TRUE(launch.problems.empty());
  EXPECT_TRUE(launch.plays_script);
  EXPECT_EQ(launch.options.script, "/input/script/walk_through.script");
  EXPECT_EQ(launch.options.content, "/input/content");
  EXPECT_EQ(launch.options.settings_file, "/input/settings/my_settings.toml");
  EXPECT_EQ(launch.options.scene, 1);
  EXPECT_EQ(launch.options.locale, "de-DE");
  EXPECT_EQ(launch.options.platform, "ios");
  EXPECT_TRUE(launch.options.delta_given);
  EXPECT_FLOAT_EQ(launch.options.delta_seconds, 0.05f);
}

TEST(WebQueryTest, AFetchedFileStaysInItsFolderUnderItsUrlsLastPart) {
  struct Row {
    const char* url;
    const char* file;
  };
  // The query, the fragment and a trailing slash go before the last part is taken. A part that
  // starts with a dot gets the kind in front, so ".." becomes "script..", an ordinary name. In the
  // last row the backslash is replaced like the other odd characters and does not split the path.
  for (const Row& row : {
           Row{"walkthrough.script", "/input/script/walkthrough.script"},
           Row{"https://example.org/a/b.script?v=2#top", "/input/script/b.script"},
           Row{"../../../etc/passwd", "/input/script/passwd"},
           Row{"scripts/", "/input/script/scripts"},
           Row{"..", "/input/script/script.."},
           Row{".hidden", "/input/script/script.hidden"},
           Row{"", "/input/script/script"},
           Row{"a b;$(x)\\c.script", "/input/script/a_b___x__c.script"},
       }) {
    SCOPED_TRACE(row.url);
    EXPECT_EQ(fetched_file("script", row.url), row.file);
  }
}

TEST(WebQueryTest, EveryBadParameterIsNamedAndNothingIsGuessed) {
  struct Row {
    const char* query;
    const char* problem;
  };
  // Numbers that are well formed but too large, such as 99999999999 for a 32-bit index or 1e300
  // for a float, get the same line as text that is no number. A name without '=' counts as an
  // empty value.
  for (const Row& row : {
           Row{"?scene=x", "?scene: a build index (0, 1, ...), not \"x\""},
           Row{"?scene=-1", "?scene: a build index (0, 1, ...), not \"-1\""},
           Row{"?scene=99999999999", "?scene: a build index (0, 1, ...), not \"99999999999\""},
           Row{"?dt=fast", "?dt: a frame's length in seconds, not \"fast\""},
           Row{"?dt=1e300", "?dt: a frame's length in seconds, not \"1e300\""},
           Row{"?script=", "?script: needs a value"},
           Row{"?locale", "?locale: needs a value"},
           Row{"?scene=1&scene=2", "?scene: given twice"},
           Row{"?sceen=1",
               "?sceen: not a parameter of the page (it takes script, content, "
               "settings, scene, locale, platform, dt)"},
       }) {
    SCOPED_TRACE(row.query);
    const WebLaunch launch = read_web_query(row.query);
    ASSERT_EQ(launch.problems.size(), 1u);
    EXPECT_EQ(launch.problems.front(), row.problem);
  }
}

TEST(WebQueryTest, ValuesAreDecodedAsAFormEncodesThem) {
  // %2D is the hyphen, so an escape is decoded even where the plain character would have done.
  EXPECT_EQ(read_web_query("?locale=de%2DDE").options.locale, "de-DE");
  EXPECT_EQ(read_web_query("?platform=a+b").options.platform, "a b");
  // A '%' without two hex digits after it is itself.
  EXPECT_EQ(read_web_query("?platform=100%").options.platform, "100%");
  EXPECT_EQ(read_web_query("?platform=%zz").options.platform, "%zz");
}

}  // namespace
}  // namespace bv
