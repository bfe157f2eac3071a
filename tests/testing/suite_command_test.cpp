// `beatvolt play` with several scripts or a folder, through the real executable: each script on a
// fresh runtime, output in suite order whatever -j, one closing line, the JUnit report, and bad
// suite inputs stopped before anything runs.
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/script_folder.h"

namespace bv {
namespace {

using test::Outcome;
using test::slurp;

using ::testing::HasSubstr;
using ::testing::Not;

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class SuiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.content().single_scene(R"([
      { "name": "Door", "components": [ { "type": "Label", "text": "closed" },
          { "type": "Button", "onPress": [ { "target": "Door", "setActive": false } ] } ] } ])");
    std::filesystem::create_directories(scratch.path() / "suite");
    // Each script starts where the scene starts: a press in one leaves the next untouched.
    scratch.write("suite/a_press.script", "press Door\nexpect Door.active false\n");
    scratch.write("suite/b_fresh.script", "expect Door.active true\nframes 3\nexpect frame 3\n");
    scratch.write("suite/c_fails.script", "frames 1\nexpect Door.text \"wide open\"\n");
  }

  // Runs `beatvolt play` with `args` from the scratch folder.
  Outcome beatvolt(const std::string& args) { return scratch.play(args); }

  test::ScriptFolder scratch{BEATVOLT_BINARY};
};

TEST_F(SuiteTest, EachScriptRunsFreshAndTheSuiteClosesWithOneLine) {
  for (const char* jobs : {"-j 1", "-j 3"}) {
    SCOPED_TRACE(jobs);
    const Outcome run = beatvolt(std::string(jobs) + " suite");
    EXPECT_EQ(run.status, 1);
    // Suite order, whatever finishes first.
    const std::size_t a = run.err.find("suite/a_press.script: held");
    const std::size_t b = run.err.find("suite/b_fresh.script: held");
    const std::size_t c = run.err.find("suite/c_fails.script: failed");
    ASSERT_NE(c, std::string::npos) << run.err;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_THAT(run.err,
                HasSubstr("suite/c_fails.script:2: expect Door.text \"wide open\" failed"));
    EXPECT_THAT(run.err,
                HasSubstr("suite: 3 scripts, 2 held, 1 failed, 0 invalid; 3 passed, 1 failed ("));
    EXPECT_EQ(count_of(run.err, "suite: "), 1u);
  }
}

TEST_F(SuiteTest, TheJUnitReportHasACasePerScriptWithItsFailuresLocated) {
  scratch.write("suite/d_bad.script", "frames 1\nfly away\n");
  const Outcome run = beatvolt("suite --junit report.xml");
  EXPECT_EQ(run.status, 2) << run.err;  // an invalid script outweighs a failed one
  const std::string xml = slurp(scratch.path() / "report.xml");
  EXPECT_THAT(xml, HasSubstr("<testsuites name=\"beatvolt play\" tests=\"4\" failures=\"1\" "
                             "errors=\"1\" skipped=\"0\" time=\""));
  EXPECT_EQ(count_of(xml, "<testcase "), 4u);
  EXPECT_THAT(xml, HasSubstr("<testcase name=\"c_fails\" classname=\"suite\" "
                             "file=\"suite/c_fails.script\" time=\""));
  EXPECT_THAT(xml, HasSubstr("<failure message=\"suite/c_fails.script:2: expect Door.text "
                             "&quot;wide open&quot; failed: expected &quot;wide open&quot;, "
                             "actual &quot;closed&quot;\" type=\"expect\">"));
  EXPECT_THAT(xml, HasSubstr("<error message=\"suite/d_bad.script:2: unknown command "
                             "&quot;fly&quot;"));
  EXPECT_EQ(count_of(xml, "<failure"), 1u);
}

// After every script's own output, the lines that failed once more, each where it is, then the
// closing line.
TEST_F(SuiteTest, TheFailuresComeAgainAtTheEndEachWithItsPlace) {
  scratch.write("suite/d_bad.script", "frames 1\nfly away\n");
  const Outcome run = beatvolt("-j 2 suite");
  EXPECT_EQ(run.status, 2);
  const std::size_t list = run.err.rfind("\nfailures:\n");
  ASSERT_NE(list, std::string::npos) << run.err;
  EXPECT_GT(list, run.err.find("suite/d_bad.script: invalid"));
  EXPECT_EQ(run.err.substr(list),
            "\nfailures:\n"
            "  suite/c_fails.script:2: expect Door.text \"wide open\" failed: expected \"wide "
            "open\", actual \"closed\"\n"
            "  suite/d_bad.script:2: unknown command \"fly\"; help lists the lines\n" +
                run.err.substr(run.err.rfind("suite: 4 scripts")));
}

// --output keeps what each script leaves: its log, its timeline, and the images of a screenshot
// that did not match, under the script's own path.
TEST_F(SuiteTest, OutputKeepsEachScriptsLogTimelineAndScreenshotImages) {
  std::filesystem::copy_file(std::filesystem::path(BEATVOLT_SOURCE_DIR) /
                                 "tests/scenarios/shipped_walkthrough/looks/title.png",
                             scratch.path() / "suite/other.png");
  scratch.write("suite/e_looks.script", "expect screenshot other.png\n");
  const Outcome run = beatvolt("suite --output kept");
  EXPECT_EQ(run.status, 1) << run.err;
  const std::filesystem::path kept = scratch.path() / "kept/suite";
  for (const char* script : {"a_press", "b_fresh", "c_fails", "e_looks"}) {
    SCOPED_TRACE(script);
    EXPECT_THAT(slurp(kept / (std::string(script) + ".log")), HasSubstr("passed, "));
    EXPECT_THAT(slurp(kept / (std::string(script) + ".timeline.svg")), HasSubstr("<svg"));
  }
  EXPECT_THAT(slurp(kept / "c_fails.log"), HasSubstr("c_fails.script:2: expect Door.text"));
  EXPECT_TRUE(std::filesystem::is_regular_file(kept / "e_looks.other.actual.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(kept / "e_looks.other.diff.png"));
}

// A script that logs more than the report keeps: all of it is printed, the report holds its
// last MB with a note of what it left out.
TEST_F(SuiteTest, TheReportKeepsTheEndOfALoudScriptAndThePrintKeepsAll) {
  std::string loud;
  for (int i = 0; i < 25000; ++i) loud += "load 7\n";  // one log line each, about 1.4 MB
  std::filesystem::create_directories(scratch.path() / "loud");
  scratch.write("loud/loud.script", loud + "frames 1\nexpect frame 1\n");
  const Outcome run = beatvolt("loud --junit report.xml");
  EXPECT_EQ(run.status, 0) << run.err.substr(0, 400);
  const std::string line = "Scene load ignored: build index 7 names no scene\n";
  EXPECT_EQ(count_of(run.err, line), 25000u);
  const std::string xml = slurp(scratch.path() / "report.xml");
  EXPECT_LT(xml.size(), (1u << 20) + 4096);
  EXPECT_THAT(xml, HasSubstr("<system-err>[the first "));
  EXPECT_THAT(xml, HasSubstr(" bytes are left out here; the suite printed all of it]\n"));
  EXPECT_THAT(xml, HasSubstr("1 passed, 0 failed\n</system-err>"));
}

TEST_F(SuiteTest, FilterAndShardPickTheirShareOfTheSuite) {
  const Outcome filtered = beatvolt("suite --filter '*_f*'");
  EXPECT_THAT(filtered.err, HasSubstr("suite: 2 scripts, 1 held, 1 failed"));
  EXPECT_THAT(filtered.err, Not(HasSubstr("a_press")));
  const Outcome first = beatvolt("suite --shard 1/2");
  const Outcome second = beatvolt("suite --shard 2/2");
  EXPECT_THAT(first.err, HasSubstr("a_press.script: held"));
  EXPECT_THAT(first.err, HasSubstr("c_fails.script: failed"));
  EXPECT_THAT(first.err, Not(HasSubstr("b_fresh")));
  EXPECT_THAT(second.err, HasSubstr("suite: 1 script, 1 held, 0 failed"));
  EXPECT_EQ(second.status, 0);
}

TEST_F(SuiteTest, BadSuiteInputsExitTwoBeforeAnythingRuns) {
  const std::pair<std::string, std::string> rows[] = {
      {"suite/a_press.script missing.script", "missing.script: no such script file or folder"},
      {"suite --filter 'zz*'", "--filter: no script matches \"zz*\""},
      {"suite --shard 3/2", "--shard: \"3/2\" is not I/N with 1 <= I <= N"},
      {"suite --shard 0/2", "is not I/N"},
      {"suite --log log.txt", "--log: takes one script"},
      {"suite/a_press.script -", "- (the console) plays alone"},
      {"suite -j 0", "-j"},
      {"suite/a_press.script --output kept", "--output: for a suite"},
  };
  for (const auto& [args, message] : rows) {
    SCOPED_TRACE(args);
    const Outcome run = beatvolt(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(message));
    EXPECT_THAT(run.err, Not(HasSubstr("passed")));
  }
}

}  // namespace
}  // namespace bv
