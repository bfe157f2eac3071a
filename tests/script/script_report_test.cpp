// What a suite's script writes for the suite reads back the same, messages with any characters.
#include "script/script_report.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

TEST(ScriptReport, ReadsBackWhatWasWritten) {
  // The messages hold what a line-based text would lose if written raw: quotes, a newline, a
  // backslash and double spaces.
  const ScriptReport written{1,
                             4,
                             2,
                             {{ScriptProblem::Kind::failed, 7, "expect x \"a b\" failed\nsecond"},
                              {ScriptProblem::Kind::invalid, 12, "back\\slash  and  spaces"}}};
  const auto read = parse_script_report(to_text(written));
  // The checks below dereference the result, so an empty one has to end the test here.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 1);
  EXPECT_EQ(read->passed, 4);
  EXPECT_EQ(read->failed, 2);
  ASSERT_EQ(read->problems.size(), 2u);
  EXPECT_EQ(read->problems[0].kind, ScriptProblem::Kind::failed);
  EXPECT_EQ(read->problems[0].line, 7);
  EXPECT_EQ(read->problems[0].message, written.problems[0].message);
  EXPECT_EQ(read->problems[1].kind, ScriptProblem::Kind::invalid);
  EXPECT_EQ(read->problems[1].message, written.problems[1].message);
}

TEST(ScriptReport, ATornOrEmptyReportIsNone) {
  // Each text fails in its own way: nothing at all, a count with no status, a status that is not a
  // number, a failed-line with nothing after its number, and a lone line with an unknown first
  // word.
  for (const char* text :
       {"", "passed 1\n", "status x\n", "status 0\nfailed-line 3\n", "what 1\n"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_script_report(text));
  }
}

}  // namespace
}  // namespace bv
