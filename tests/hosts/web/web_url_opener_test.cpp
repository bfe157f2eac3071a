// What the browser does with a URL the app opens: web links in a new tab, a store link as the
// store's page on the settings' host in a new tab, anything else only a notice. The tab opener
// is injected: no browser is involved.
#include "hosts/web/web_url_opener.h"

#include <gtest/gtest.h>

#include <optional>

namespace bv {
namespace {

struct Outcome {
  std::optional<std::string> tab;  // what opened in a new tab
  std::string shown;               // the user's words
  std::string detail;              // the log's
};

Outcome open_with(std::string_view url) {
  Outcome outcome;
  WebUrlOpener opener(
      "apps.example.org", [&](const std::string& tab) { outcome.tab = tab; },
      [&](std::string shown, std::string detail) {
        outcome.shown = std::move(shown);
        outcome.detail = std::move(detail);
      });
  opener.open(url);
  return outcome;
}

TEST(WebUrlOpenerTest, WebLinksOpenInANewTabAsTheyAre) {
  for (const std::string_view url : {"https://example.org/a?b=c&d=$(e)", "HTTP://Example.org/"}) {
    SCOPED_TRACE(url);
    const Outcome outcome = open_with(url);
    EXPECT_EQ(outcome.tab, std::string(url));
    EXPECT_EQ(outcome.shown, "");
  }
}

TEST(WebUrlOpenerTest, AStoreLinkOpensTheStoresPageOnTheSettingsHost) {
  const Outcome outcome = open_with("market://details?id=com.ostrel.rhythmgrid");
  EXPECT_EQ(outcome.tab, "https://apps.example.org/details?id=com.ostrel.rhythmgrid");
  EXPECT_EQ(outcome.shown, "Opening the store…");
  EXPECT_NE(outcome.detail.find("market://details?id=com.ostrel.rhythmgrid"), std::string::npos);
}

TEST(WebUrlOpenerTest, OtherLinksAreNoticesAndOpenNoTab) {
  struct Row {
    std::string_view url;
    const char* shown;
  };
  for (const Row& row : {
           Row{"javascript:alert(1)", "Opening the link…"},
           Row{"data:text/html,<b>x</b>", "Opening the link…"},
           Row{"market://search?q=x", "Opening the link…"},
           Row{"market://@evil.example/details", "Opening the link…"},
           Row{"market://details@evil.example/x", "Opening the link…"},
           Row{"not a link", "This link cannot be opened"},
           Row{"https://example.org/a b", "This link cannot be opened"},
       }) {
    SCOPED_TRACE(row.url);
    const Outcome outcome = open_with(row.url);
    EXPECT_EQ(outcome.tab, std::nullopt);
    EXPECT_EQ(outcome.shown, row.shown);
  }
}

}  // namespace
}  // namespace bv
