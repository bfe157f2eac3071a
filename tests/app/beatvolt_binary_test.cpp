// The real `beatvolt` executable: exit statuses and where its messages go for good runs, failed
// expects and the console (bad inputs: bad_input_test.cpp).
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/content_folder.h"
#include "tests/support/process_output.h"

namespace bv {
namespace {

using test::Outcome;
using test::slurp;

using ::testing::HasSubstr;

// One object is enough for a script to watch a press work: the button deactivates Door itself, so
// Door.active goes from true to false.
constexpr const char* good_scene = R"([
  { "name": "Door", "components": [ { "type": "Label", "text": "closed" },
      { "type": "Button", "onPress": [ { "target": "Door", "setActive": false } ] } ] } ])";

// Runs the built executable through the shell and judges it by exit status and captured streams.
// SetUp writes the one-scene content, script() puts a script in scratch, and beatvolt() runs from
// the content folder and returns an Outcome for the test to compare. Captured streams live in
// scratch, apart from the content under test.
class BinaryTest : public ::testing::Test {
 protected:
  void SetUp() override { good.single_scene(good_scene); }

  // Runs beatvolt with `args` (in the shell's quoting) from the good content's folder.
  Outcome beatvolt(const std::string& args, const std::string& input = "") {
    // Standard input is a file even when empty, so a run that reads it meets end of file instead
    // of waiting on a terminal.
    const auto in = scratch.write("stdin.txt", input);
    const auto out = scratch.path() / "stdout.txt";
    const auto err = scratch.path() / "stderr.txt";
    // The cd makes `--content .` and relative script names resolve in the good content. `args`
    // goes in unquoted so it can hold several words; callers quote paths themselves.
    const std::string command = "cd '" + good.path().string() + "' && '" +
                                std::string(BEATVOLT_BINARY) + "' " + args + " <'" + in.string() +
                                "' >'" + out.string() + "' 2>'" + err.string() + "'";
    // std::system returns a wait status, not the exit code, so it has to be unpacked. Anything but
    // a normal exit becomes -1, which no test expects.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }
  std::string script(const std::string& text) { return scratch.write("s.script", text).string(); }

  test::ContentFolder good;
  test::TempDir scratch;
};

TEST_F(BinaryTest, PlayRunsAScriptToItsEnd) {
  const Outcome run =
      beatvolt("play --content . " +
               script("expect Door.text closed\npress Door\nexpect Door.active false\n"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "2 passed, 0 failed\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(BinaryTest, AFailedExpectExitsOneWithExpectedAndActual) {
  const Outcome run = beatvolt(
      "play --content . " + script("frames 1\nexpect frame 1\nexpect Door.text open\nframes 1\n"));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(
      run.err,
      HasSubstr(
          "s.script:3: expect Door.text open failed: expected \"open\", actual \"closed\"\n"));
  EXPECT_THAT(run.err, HasSubstr("\n1 passed, 1 failed\n"));
}

TEST_F(BinaryTest, TheEngineLogGoesToStandardErrorOrTheLogFile) {
  // The content has one scene, index 0, so loading 4 is refused and logged.
  const std::string lines =
      script("load 4\nexpect log \"Scene load ignored: build index 4 names no scene\"\n");
  EXPECT_EQ(beatvolt("play --content . " + lines).err,
            "Scene load ignored: build index 4 names no scene\n1 passed, 0 failed\n");
  // With --log the engine's line moves to the file and only the summary stays on standard error,
  // yet `expect log` still passes.
  const auto log = scratch.path() / "engine.log";
  const Outcome logged = beatvolt("play --content . --log '" + log.string() + "' " + lines);
  EXPECT_EQ(logged.status, 0);
  EXPECT_EQ(logged.err, "1 passed, 0 failed\n");
  EXPECT_EQ(slurp(log), "Scene load ignored: build index 4 names no scene\n");
}

TEST_F(BinaryTest, TheConsoleReadsStandardInputAndGoesOnAfterABadLine) {
  // The last expect holds only if the press after the bad line ran. Both expects pass, but the bad
  // line still makes the status 2.
  const Outcome run =
      beatvolt("play --content . -",
               "expect Door.active true\nfly away\npress Door\nexpect Door.active false\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("stdin:2: unknown command \"fly\""));
  EXPECT_THAT(run.err, HasSubstr("2 passed, 0 failed"));
}

TEST_F(BinaryTest, TheTimelineIsWritten) {
  const auto svg = scratch.path() / "run.svg";
  EXPECT_EQ(beatvolt("play --content . --timeline '" + svg.string() + "' " +
                     script("press Door\nframes 3\n"))
                .status,
            0);
  EXPECT_THAT(slurp(svg), HasSubstr("press Door"));
}

// A suite's copy reports to it in a file: written last, over whatever was there, with the status
// the run exits with, and said once when it cannot be written.
TEST_F(BinaryTest, AScriptsReportCarriesTheStatusItExitsWith) {
  const auto report = scratch.path() / "report.txt";
  struct Row {
    const char* name;
    std::string args;
    int status;
    std::string report_starts;
  };
  // In the last row /dev/full refuses writes as a full disk would, so the line logged by `load 7`
  // is lost and the status is 2 although no expect failed.
  const Row rows[] = {
      {"held", scratch.write("held.script", "press Door\nexpect Door.active false\n").string(), 0,
       "status 0\npassed 1\n"},
      {"failed", scratch.write("failed.script", "expect Door.text open\n").string(), 1,
       "status 1\npassed 0\nfailed 1\n"},
      {"an unreadable script", "missing.script", 2, "status 2\npassed 0\n"},
      {"a log it could not write",
       "--log /dev/full " + scratch.write("logged.script", "load 7\nframes 1\n").string(), 2, "status 2\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // If a run left this text in place, "passed 9" would match no row, not even the one expecting
    // status 0.
    scratch.write("report.txt", "status 0\npassed 9\n");  // an earlier run's
    const Outcome run = beatvolt("play --content . --report '" + report.string() + "' " + row.args);
    EXPECT_EQ(run.status, row.status) << run.err;
    EXPECT_THAT(slurp(report), ::testing::StartsWith(row.report_starts));
  }

  const Outcome unwritable =
      beatvolt("play --content . --report no-such-folder/r.txt " + script("frames 1\n"));
  EXPECT_EQ(unwritable.status, 2);
  const std::string said = "--report: cannot write \"no-such-folder/r.txt\"";
  // The second search starts one character past the first hit, so finding nothing proves the
  // message was said once.
  const std::size_t first = unwritable.err.find(said);
  ASSERT_NE(first, std::string::npos) << unwritable.err;
  EXPECT_EQ(unwritable.err.find(said, first + 1), std::string::npos) << unwritable.err;
}

// Bad command lines, settings, content and scripts: tests/app/bad_input_test.cpp.
TEST_F(BinaryTest, CheckOfGoodContentSaysWhatItHolds) {
  const Outcome clean = beatvolt("check --content .");
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "ok: 1 scene, 1 object, 0 clips\n");
}

TEST_F(BinaryTest, TellsItsVersion) {
  const Outcome run = beatvolt("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, testing::MatchesRegex("beatvolt [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

// Started from a folder with no content of its own, the build's binary finds the shipped content
// beside itself.
TEST_F(BinaryTest, FindsTheShippedContentWithoutTheOption) {
  // The working folder's own content has one scene, so "2 scenes" shows that the shipped content
  // was checked instead.
  const Outcome run = beatvolt("check");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("ok: 2 scenes"));
}

}  // namespace
}  // namespace bv
