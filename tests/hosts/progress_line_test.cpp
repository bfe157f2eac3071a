// The progress line of a long run: what it says from the pace so far, and where a script's lines
// say the run ends as they run.
#include "hosts/progress_line.h"

#include <gtest/gtest.h>

#include "hosts/script_plan.h"

namespace bv {
namespace {

TEST(ProgressLine, SaysTheTimeLeftAtThePaceSoFarWhenTheEndIsKnown) {
  struct Row {
    double time;  // simulated seconds now, all of them since the line began
    double real;  // real seconds since
    std::optional<PlannedEnd> end;
    const char* says;  // the whole line
  };
  const Row rows[] = {
      {600.0, 2.0, std::nullopt, "frame 36000, 600.0 s simulated, 300x real time"},
      {600.0, 2.0, PlannedEnd{3600.0, false},
       "frame 36000, 600.0 of 3600.0 s simulated, 300x real time, about 10 s left"},
      {600.0, 2.0, PlannedEnd{86400.0, false},
       "frame 36000, 600.0 of 86400.0 s simulated, 300x real time, about 5 min left"},
      {60.0, 20.0, PlannedEnd{143880.0, false},
       "frame 36000, 60.0 of 143880.0 s simulated, 3x real time, about 13 h 19 min left"},
      {600.0, 2.0, PlannedEnd{3600.0, true},
       "frame 36000, 600.0 of 3600.0 s simulated, 300x real time, at most about 10 s left"},
      // Past a planned end (an estimate that ran short): nothing left, never a negative time.
      {600.0, 2.0, PlannedEnd{300.0, false},
       "frame 36000, 600.0 of 300.0 s simulated, 300x real time, about 0 s left"},
      // Nothing simulated yet: no pace, so no guess.
      {0.0, 2.0, PlannedEnd{300.0, false}, "frame 36000, 0.0 of 300.0 s simulated, 0x real time"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(progress_text(36000, row.time, row.time, row.real, row.end), row.says);
  }
}

TEST(ScriptPlan, EndsWhereTheLinesStillToRunEndAndAnUntilMakesItAnUpperBound) {
  const float delta = 0.5f;
  const ScriptCommand commands[] = {
      RunFrames{100},   // 50 s at the run's delta
      SetDelta{0.25f},  // the frames after it are shorter
      RunFrames{40},    // 10 s
      Tap{},            // one frame
      RunUntil{{}, "x", 30.0},
      RunSeconds{12.0},
      Hold{"Pad", 2.0},     // the seconds held, and the frame that lets go
      Drag{"List", {}, 8},  // 2 s
  };
  ScriptPlan plan(delta);
  for (const ScriptCommand& command : commands) plan.add(command);
  struct Row {
    std::size_t done;
    double now;
    double ends;
    bool at_most;
  };
  const Row rows[] = {
      {0, 0.0, 50 + 10 + 0.25 + 30 + 12 + 2.25 + 2, true},
      {3, 60.0, 60 + 0.25 + 30 + 12 + 2.25 + 2, true},
      // The until held after 3 s: the end comes closer, and it is no longer a bound.
      {5, 63.5, 63.5 + 12 + 2.25 + 2, false},
      {8, 80.0, 80.0, false},
      {20, 80.0, 80.0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.done);
    const PlannedEnd end = plan.end_after(row.done, row.now);
    EXPECT_DOUBLE_EQ(end.seconds, row.ends);
    EXPECT_EQ(end.at_most, row.at_most);
  }
}

}  // namespace
}  // namespace bv
