#pragma once
// ScriptPlan: how long a checked script runs in simulated seconds, line by line, so a long run's
// progress line can say the time left. `frames N` counts at the delta then in force, `seconds S`
// and `hold PATH S` their seconds, a drag its frames, a tap, wheel or key one frame; an
// `until` counts its whole `within`, though it may end sooner; every other line takes no frame.
#include <cstddef>
#include <vector>

#include "hosts/progress_line.h"
#include "script/script_command.h"

namespace bv {

class ScriptPlan {
 public:
  explicit ScriptPlan(float delta_seconds) : m_delta(delta_seconds) {}
  // The script's next command, in the order the run meets them.
  void add(const ScriptCommand& command);

  // Where the run ends once `done` lines have run and frame time is `now`.
  PlannedEnd end_after(std::size_t done, double now) const;

 private:
  float m_delta;                              // in force after the lines added so far
  std::vector<double> m_seconds_before{0.0};  // of the lines before each one
  std::size_t m_untils_to = 0;                // the lines up to the last `until`
};

}  // namespace bv
