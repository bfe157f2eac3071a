// Which lines look at the frame as drawn: a table of lines, each read against the verbs a session
// knows before any service is attached (the screenshot verb absent) and against a session whose
// extension takes the screen's verbs; both must answer the same.
#include <gtest/gtest.h>

#include "hosts/screen_lines.h"
#include "hosts/session_verbs.h"
#include "script/line_draws.h"

namespace bv {
namespace {

// An extension that is only the screen's rows.
class ScreenRows final : public ScenarioExtension {
 public:
  std::span<const ScriptVerb> verbs() const override { return screenshot_and_window_verbs(); }
  std::optional<std::string> query(std::string_view /*name*/) const override {
    return std::nullopt;
  }
};

struct DrawnLine {
  const char* name;
  const char* line;
  bool draws;
};

class LineDrawsTest : public ::testing::TestWithParam<DrawnLine> {};

TEST_P(LineDrawsTest, SaysWhetherTheLineLooksAtTheFrame) {
  const DrawnLine& row = GetParam();
  ScreenRows screen;
  const VerbTable absent = session_verbs({});
  const VerbTable taken = session_verbs({&screen});
  EXPECT_EQ(line_draws(row.line, absent), row.draws) << "absent: " << row.line;
  EXPECT_EQ(line_draws(row.line, taken), row.draws) << "taken: " << row.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineDrawsTest,
    ::testing::Values(
        DrawnLine{"Screenshot", "screenshot shot.png", true},
        DrawnLine{"ScreenshotIndentedAndQuoted", "\t  screenshot \"a shot.png\"", true},
        DrawnLine{"ScreenshotWithAComment", "screenshot shot.png # the door", true},
        DrawnLine{"AQuotedVerb", "\"screenshot\" shot.png", true},
        DrawnLine{"AVerbRightBeforeAComment", "screenshot#shot.png", true},
        DrawnLine{"ExpectScreenshot", "expect screenshot ref.png", true},
        DrawnLine{"ExpectScreenshotWithTolerance", "expect screenshot ref.png 8 0.5%", true},
        DrawnLine{"WindowSnapshot", "window-snapshot w.png 200", true},
        DrawnLine{"ExpectScreenshotThatDoesNotRead", "expect screenshot", false},
        DrawnLine{"ExpectScreenshotOutsideTheFolder", "expect screenshot ../ref.png", false},
        DrawnLine{"ExpectQuery", "expect frame 1", false},
        DrawnLine{"ExpectLogOfTheWord", "expect log screenshot", false},
        DrawnLine{"PrintOfTheWord", "print screenshot", false},
        DrawnLine{"TheWordInAComment", "frames 1 # screenshot shot.png", false},
        DrawnLine{"ACommentLine", "# screenshot shot.png", false},
        DrawnLine{"AMistypedVerb", "screenshots shot.png", false},
        DrawnLine{"AnUnterminatedQuote", "screenshot \"shot.png", false},
        DrawnLine{"AWindowLineThatDoesNotDraw", "window-tap 1 2", false},
        DrawnLine{"Blank", "", false}),
    [](const ::testing::TestParamInfo<DrawnLine>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace bv
