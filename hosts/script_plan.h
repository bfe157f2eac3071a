#pragma once
// ScriptPlan: how long a checked script runs in simulated seconds, line by line, so a long run's
// progress line can say the time left. `frames N` counts at the delta then in force, `seconds S`
// and `hold PATH S` their seconds, a drag its frames, a tap, wheel or key one frame; an
// `until` counts its whole `within`, though it may end sooner; every other line takes no frame.
#include <cstddef>
#include <vector>

#include "hosts/progress_line.h"
#include "script/scenario_runner.h"

namespace bv {

class ScriptPlan {
 public:
  ScriptPlan(const ScenarioRunner::CheckedScript& script, float delta_seconds);

  // Where the run ends once `done` lines have run and frame time is `now`.
  PlannedEnd end_after(std::size_t done, double now) const;

 private:
  // From each line to the end: the seconds left, and whether an `until` is among them.
  std::vector<double> m_seconds_from;
  std::vector<bool> m_until_from;
};

}  // namespace bv
