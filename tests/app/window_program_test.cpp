// beatvolt hands a headless run that draws to the window's program, and keeps the rest: through
// the real executable, a table of scripts, each with whether it must come out drawn. A script
// that draws but stayed in beatvolt would meet "screenshot lines are not available" (exit 2);
// `expect screenshot` is handed over too (screenshot_expect_test.cpp compares drawn frames).
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/script_folder.h"

namespace bv {
namespace {

struct DrawCase {
  const char* name;
  const char* script;
  bool drawn;  // shot.png written by the window's program
};

class WindowProgramTest : public ::testing::TestWithParam<DrawCase> {
 protected:
  void SetUp() override {
    scripts.content().single_scene(
        R"([{ "name": "Door", "rect": [0, 0, 400, 200], "components": [ { "type": "Panel" } ] }])");
  }
  test::ScriptFolder scripts{BEATVOLT_BINARY};
};

TEST_P(WindowProgramTest, DrawsWhereTheScriptLooksAtPixels) {
  const DrawCase& c = GetParam();
  scripts.write("s.script", c.script);
  const test::Outcome run = scripts.play("s.script");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::filesystem::exists(scripts.path() / "shot.png"), c.drawn) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, WindowProgramTest,
    ::testing::Values(
        DrawCase{"Screenshot", "frames 1\nscreenshot shot.png\n", true},
        DrawCase{"IndentedAfterAComment", "# shots\n  frames 1\n\tscreenshot \"shot.png\"\n", true},
        DrawCase{"AfterAByteOrderMark", "\xEF\xBB\xBFscreenshot shot.png\n", true},
        DrawCase{"TheWordInACommentOnly", "frames 1 # screenshot shot.png\n", false},
        DrawCase{"TheWordAfterALine", "frames 1\nexpect frame 1 # screenshot\n", false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace bv
