// Shrinking a failing script: what it keeps is still failing and 1-minimal (no single line can
// go, no frame count can be one less), for any batch size, with far fewer candidates than a
// line-by-line search of a long script would take.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "testing/script_shrinker.h"

namespace bv {
namespace {

// The failure: "press A" before "press C", with at least 250 frames after A in all.
bool fails(const ScriptLines& lines) {
  const auto a = std::find(lines.begin(), lines.end(), "press A");
  const auto c = std::find(lines.begin(), lines.end(), "press C");
  if (a == lines.end() || c == lines.end() || c < a) return false;
  return frames_in(ScriptLines(a, lines.end())) >= 250;
}

FailureOracle counting_oracle(int& asked) {
  return [&asked](const std::vector<ScriptLines>& candidates) {
    std::vector<bool> verdicts;
    for (const ScriptLines& candidate : candidates) verdicts.push_back(fails(candidate));
    asked += static_cast<int>(candidates.size());
    return verdicts;
  };
}

void expect_one_minimal(const ScriptLines& lines) {
  ASSERT_TRUE(fails(lines));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ScriptLines without = lines;
    without.erase(without.begin() + static_cast<long>(i));
    EXPECT_FALSE(fails(without)) << "line " << i << " could go: " << lines[i];
    if (const std::int64_t count = frame_count_of(lines[i]); count > 1) {
      ScriptLines fewer = lines;
      fewer[i] = "frames " + std::to_string(count - 1);
      EXPECT_FALSE(fails(fewer)) << "line " << i << " could run fewer frames";
    }
  }
}

ScriptLines long_script() {
  ScriptLines lines;
  for (int i = 0; i < 600; ++i) {
    lines.push_back("tap " + std::to_string(i) + " 10");
    lines.push_back("frames " + std::to_string(100 + i));
    if (i == 200) lines.push_back("press A");
    if (i == 500) lines.push_back("press C");
  }
  return lines;
}

TEST(ScriptShrinker, KeepsAOneMinimalFailureForEveryBatchSize) {
  const ScriptLines small{"tap 1 1",    "press A", "frames 100", "load 2",
                          "frames 200", "press C", "frames 3",   "expect x 1"};
  for (const int batch : {1, 3, 8}) {
    for (const ScriptLines& script : {small, long_script()}) {
      SCOPED_TRACE("batch " + std::to_string(batch) + ", " + std::to_string(script.size()) +
                   " lines");
      int asked = 0;
      const ShrinkOutcome outcome = shrink_script(script, counting_oracle(asked), batch);
      expect_one_minimal(outcome.lines);
      EXPECT_EQ(outcome.candidates_tried, asked);
      // What is left came from the script, in its order (frames lines may be shortened or
      // joined).
      auto from = script.begin();
      for (const std::string& line : outcome.lines) {
        if (frame_count_of(line) > 0) continue;
        from = std::find(from, script.end(), line);
        ASSERT_NE(from, script.end()) << line;
        ++from;
      }
      EXPECT_EQ(outcome.lines.front(), "press A");
      EXPECT_EQ(frames_in(outcome.lines), 250);
    }
  }
}

TEST(ScriptShrinker, ALongScriptTakesFarFewerCandidatesThanItsLinesSquared) {
  int asked = 0;
  const ScriptLines script = long_script();
  const ShrinkOutcome outcome = shrink_script(script, counting_oracle(asked), 1);
  EXPECT_LE(outcome.lines.size(), 4u);
  EXPECT_LT(asked, static_cast<int>(script.size() * 4));
}

// A fault that shows only after hours: "press A" fails once a million frames have run before
// it (a tap runs one), as a counter that overflows would. Its script is a day of taps and idle
// stretches; the shrinker keeps the frames while it takes the actions away, so it ends with two
// lines soon.
TEST(ScriptShrinker, AFailureThatNeedsHoursOfFramesKeepsThemAndLosesTheActions) {
  const auto late_failure = [](const ScriptLines& lines) {
    const auto a = std::find(lines.begin(), lines.end(), "press A");
    if (a == lines.end()) return false;
    const ScriptLines before(lines.begin(), a);
    const auto taps = std::count_if(before.begin(), before.end(), [](const std::string& line) {
      return line.starts_with("tap");
    });
    return frames_in(before) + taps >= 1'000'000;
  };
  ScriptLines day;
  for (int i = 0; i < 1500; ++i) {
    day.push_back("tap " + std::to_string(i % 1000) + " 10");
    day.push_back("frames " + std::to_string(1000 + i % 700));
    if (i == 1200) day.push_back("press A");
  }
  ASSERT_TRUE(late_failure(day));
  for (const int batch : {1, 8}) {
    SCOPED_TRACE("batch " + std::to_string(batch));
    int asked = 0;
    // Past 400 candidates every one holds, so a search that needs more ends soon, too long.
    const FailureOracle oracle = [&](const std::vector<ScriptLines>& candidates) {
      std::vector<bool> verdicts;
      for (const ScriptLines& candidate : candidates)
        verdicts.push_back(asked < 400 && late_failure(candidate));
      asked += static_cast<int>(candidates.size());
      return verdicts;
    };
    const ShrinkOutcome outcome = shrink_script(day, oracle, batch);
    EXPECT_EQ(outcome.lines, (ScriptLines{"frames 1000000", "press A"}));
    // With a batch, a count that cannot go lower is settled at once: 172 when it is searched for.
    EXPECT_LT(asked, batch == 1 ? 400 : 150);
  }
}

// A failure that needs forty lines spread over a long script: each round of single lines starts
// where the last one went, not again from the script's start.
TEST(ScriptShrinker, ManyLinesNeededTakeOneSweepPerRoundNotOnePerLineThatGoes) {
  ScriptLines script;
  for (int i = 0; i < 800; ++i) {
    script.push_back("tap " + std::to_string(i) + " 1");
    if (i % 20 == 7) script.push_back("press K" + std::to_string(i));
  }
  const auto needed = [](const ScriptLines& lines) {
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.starts_with("press K"); });
  };
  int asked = 0;
  const FailureOracle oracle = [&](const std::vector<ScriptLines>& candidates) {
    std::vector<bool> verdicts;
    for (const ScriptLines& candidate : candidates) verdicts.push_back(needed(candidate) == 40);
    asked += static_cast<int>(candidates.size());
    return verdicts;
  };
  const ShrinkOutcome outcome = shrink_script(script, oracle, 8);
  EXPECT_EQ(outcome.lines.size(), 40u);
  EXPECT_EQ(needed(outcome.lines), 40);
  EXPECT_LT(asked, 3000);  // 3780 when every round starts again from the first line
}

// The tap between them goes; the two stretches of frames then run as one line.
TEST(ScriptShrinker, FramesLinesThatComeTogetherAreJoined) {
  int asked = 0;
  const ShrinkOutcome outcome = shrink_script(
      {"press A", "frames 100", "tap 1 1", "frames 150", "press C"}, counting_oracle(asked), 2);
  EXPECT_EQ(outcome.lines, (ScriptLines{"press A", "frames 250", "press C"}));
}

// The script's own checks (`invariants`) are in every candidate, never taken away.
TEST(ScriptShrinker, KeptLinesStartEveryCandidate) {
  ScriptLines script{"invariants"};
  const ScriptLines rest = long_script();
  script.insert(script.end(), rest.begin(), rest.end());
  bool every_one_kept = true;
  const FailureOracle oracle = [&](const std::vector<ScriptLines>& candidates) {
    std::vector<bool> verdicts;
    for (const ScriptLines& candidate : candidates) {
      every_one_kept = every_one_kept && !candidate.empty() && candidate.front() == "invariants";
      verdicts.push_back(fails(candidate));
    }
    return verdicts;
  };
  const ShrinkOutcome outcome = shrink_script(script, oracle, 4, 1);
  EXPECT_TRUE(every_one_kept);
  ASSERT_FALSE(outcome.lines.empty());
  EXPECT_EQ(outcome.lines.front(), "invariants");
  EXPECT_TRUE(fails(outcome.lines));
}

TEST(ScriptShrinker, FrameCountsOnlyFromFramesLines) {
  struct Case {
    const char* line;
    std::int64_t count;
  };
  for (const Case row : {Case{"frames 12", 12}, Case{"frames 0", 0}, Case{"frames -3", 0},
                         Case{"frames 12x", 0}, Case{"seconds 12", 0}, Case{"frames", 0}}) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(frame_count_of(row.line), row.count);
  }
}

}  // namespace
}  // namespace bv
