// The JUnit report of a run that Ctrl-C stopped says what happened to each case: the one running
// was interrupted (where, when its runner said so), the ones never started were skipped; a
// case's kept files are attached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/junit_report.h"

namespace bv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

SuiteCase ended(std::string script, int status, std::string standard_error = {}) {
  SuiteCase c;
  c.script = std::move(script);
  c.report = ScriptReport{status, 0, 0, {}};
  c.exit_status = status;
  c.standard_error = std::move(standard_error);
  return c;
}

TEST(JUnitReport, AnInterruptedRunMarksTheRunningCaseInterruptedAndTheRestSkipped) {
  SuiteCase held = ended("s/a.script", 0);
  SuiteCase stopped =
      ended("s/b.script", 130, "MainList:****\ns/b.script: interrupted at frame 412\n0 passed\n");
  SuiteCase killed;  // a second Ctrl-C ended it before it could report
  killed.script = "s/c.script";
  killed.exit_status = 130;
  SuiteCase never;
  never.script = "s/d.script";
  never.started = false;
  const std::string xml = junit_xml({held, stopped, killed, never}, 2.0);

  EXPECT_THAT(xml, HasSubstr("tests=\"4\" failures=\"0\" errors=\"2\" skipped=\"1\""));
  EXPECT_THAT(xml, HasSubstr("<testcase name=\"a\" classname=\"s\" file=\"s/a.script\" "
                             "time=\"0.000\"/>"));
  EXPECT_THAT(xml, HasSubstr("<error message=\"interrupted by Ctrl-C at frame 412\" "
                             "type=\"interrupted\">s/b.script: interrupted by Ctrl-C at frame "
                             "412</error>"));
  EXPECT_THAT(xml, HasSubstr("<error message=\"interrupted by Ctrl-C before it ended\" "
                             "type=\"interrupted\">"));
  EXPECT_THAT(xml, HasSubstr("<testcase name=\"d\" classname=\"s\" file=\"s/d.script\" "
                             "time=\"0.000\">\n      <skipped message=\"not run: the run was "
                             "interrupted before it started\"/>"));
  // The app's own output is never taken for the reason.
  EXPECT_THAT(xml, Not(HasSubstr("message=\"MainList")));
  EXPECT_THAT(xml, Not(HasSubstr("type=\"invalid\"")));
}

TEST(JUnitReport, ACaseNamedOtherwiseCarriesItsFilesAsAttachments) {
  SuiteCase seed = ended("keep/monkey-7.min.script", 1);
  seed.report->problems.push_back({ScriptProblem::Kind::failed, 6, "invariant broken at frame 9"});
  seed.name = "seed 7";
  seed.class_name = "beatvolt monkey";
  seed.attachments = {"/runs/keep/monkey-7.min.script", "/runs/keep/monkey-7.script"};
  const std::string xml = junit_xml({seed}, 1.0, "beatvolt monkey");
  EXPECT_THAT(xml, HasSubstr("<testsuites name=\"beatvolt monkey\" tests=\"1\" failures=\"1\""));
  EXPECT_THAT(xml, HasSubstr("<testcase name=\"seed 7\" classname=\"beatvolt monkey\""));
  EXPECT_THAT(xml, HasSubstr("<failure message=\"keep/monkey-7.min.script:6: invariant broken at "
                             "frame 9\""));
  EXPECT_THAT(xml, HasSubstr("<system-out>[[ATTACHMENT|/runs/keep/monkey-7.min.script]]\n"
                             "[[ATTACHMENT|/runs/keep/monkey-7.script]]\n</system-out>"));
}

}  // namespace
}  // namespace bv
