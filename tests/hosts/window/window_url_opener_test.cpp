// What the window does with an opened URL: the desktop opener started as a program with its
// arguments for web links, a notice for other schemes and for what cannot be handed on. The
// spawn is injected: no program starts.
#include "hosts/window/window_url_opener.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace bv {
namespace {

// Runs DesktopUrlOpener once per URL with both its callbacks replaced by recording lambdas, then
// compares what they were given. open_with makes a fresh opener and Outcome for each call, so no
// state passes from one row to the next. An unset started means that spawn was not called at all,
// which an empty argv could not tell apart. The last test calls openable_scheme directly, without
// an opener.
struct Outcome {
  std::optional<std::vector<std::string>> started;  // the argv handed to spawn
  std::string notice;                               // the log's detail
  std::string shown;                                // the user's words
};

// spawn_error is what the injected spawn returns: 0 for a program that started, an errno value for
// one that did not. The lambdas write to a local by reference, so the outcome is complete only if
// open calls them before it returns.
Outcome open_with(std::string_view url, int spawn_error = 0) {
  Outcome outcome;
  DesktopUrlOpener opener(
      [&](const std::vector<std::string>& argv) {
        outcome.started = argv;
        return spawn_error;
      },
      [&](std::string shown, std::string detail) {
        outcome.shown = std::move(shown);
        outcome.notice = std::move(detail);
      });
  opener.open(url);
  return outcome;
}

TEST(DesktopUrlOpenerTest, WebLinksGoToTheDesktopOpenerAsOneArgument) {
  // The second link is full of shell metacharacters and must arrive as one unchanged argv element,
  // which a command line passed through a shell would not give. The third is accepted by its
  // scheme in any case, yet keeps its capitals.
  for (const std::string_view url :
       {"https://apps.example.org/store/apps/details?id=com.ostrel.rhythmgrid",
        "http://example.org/a;b&c=$(id)'\"|`x`&d=>out", "HTTPS://Example.org/"}) {
    SCOPED_TRACE(url);
    const Outcome outcome = open_with(url);
    EXPECT_EQ(outcome.started, (std::vector<std::string>{"xdg-open", std::string(url)}));
    EXPECT_EQ(outcome.notice, "");
  }
}

TEST(DesktopUrlOpenerTest, OtherSchemesAndMalformedLinksAreNoticesAndStartNothing) {
  struct Row {
    std::string_view url;
    std::string notice;
  };
  // A well-formed link of another scheme gives "Would open"; a leading dash, whitespace, a missing
  // scheme or nothing after the colon gives "Not opened".
  const Row rows[] = {
      {"market://details?id=com.kivamo.dropmix",
       "Would open: market://details?id=com.kivamo.dropmix"},
      {"mailto:someone@example.org", "Would open: mailto:someone@example.org"},
      {"-https://example.org", "Not opened: \"-https://example.org\" is not a well-formed link"},
      {"https://example.org/\nsecond",
       "Not opened: \"https://example.org/\nsecond\" is not a "
       "well-formed link"},
      {"https://example.org/a b",
       "Not opened: \"https://example.org/a b\" is not a well-formed link"},
      {"example.org/page", "Not opened: \"example.org/page\" is not a well-formed link"},
      {"https:", "Not opened: \"https:\" is not a well-formed link"},
      {"", "Not opened: \"\" is not a well-formed link"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    const Outcome outcome = open_with(row.url);
    EXPECT_FALSE(outcome.started.has_value());
    EXPECT_EQ(outcome.notice, row.notice);
  }
  EXPECT_EQ(open_with("market://details?id=com.kivamo.dropmix").shown, "Opening the store…");
  EXPECT_EQ(open_with("mailto:someone@example.org").shown, "Opening the link…");
  EXPECT_EQ(open_with("example.org/page").shown, "This link cannot be opened");
}

TEST(DesktopUrlOpenerTest, AnOpenerThatCannotStartIsANotice) {
  // ENOENT has a wording of its own that names the program; EACCES shows the system's error text.
  EXPECT_EQ(open_with("https://example.org/", ENOENT).notice,
            "Cannot open https://example.org/: xdg-open is not installed");
  EXPECT_EQ(open_with("https://example.org/", EACCES).notice,
            "Cannot open https://example.org/: Permission denied");
}

TEST(OpenableSchemeTest, IsTheLowerCasedSchemeOfAWellFormedUrl) {
  struct Row {
    std::string_view url;
    std::string scheme;
  };
  // An empty scheme means refused. A digit cannot come first and an underscore cannot occur, while
  // plus, dot and hyphen can. A control character after a good scheme voids the whole URL.
  const Row rows[] = {{"HTTPS://x", "https"},  {"svn+ssh://host/x", "svn+ssh"},
                      {"a.b-c:rest", "a.b-c"}, {"1http://x", ""},
                      {"ht_tp://x", ""},       {"https://x\x7f", ""},
                      {"https://x\t", ""},     {":x", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    EXPECT_EQ(openable_scheme(row.url), row.scheme);
  }
}

}  // namespace
}  // namespace bv
