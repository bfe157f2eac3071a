/*
 * Keeps a running total of the simulated seconds a script's lines take, so the time left after a
 * given line is one subtraction. A SetDelta changes the length of the lines added after it, so add
 * must follow the run's order.
 */
#include "hosts/script_plan.h"

#include <algorithm>
#include <variant>

namespace bv {
namespace {

struct LineLength {
  float* delta;
  double operator()(const SetDelta& set) const {
    *delta = set.seconds;
    return 0.0;
  }
  double operator()(const RunFrames& frames) const {
    return static_cast<double>(frames.count) * *delta;
  }
  double operator()(const RunSeconds& seconds) const { return seconds.seconds; }
  double operator()(const RunUntil& until) const { return until.within_seconds; }
  double operator()(const Hold& hold) const { return hold.seconds + *delta; }
  double operator()(const Drag& drag) const { return static_cast<double>(drag.frames) * *delta; }
  double operator()(const Tap& /*tap*/) const { return *delta; }
  double operator()(const Wheel& /*wheel*/) const { return *delta; }
  double operator()(const KeyPress& /*key*/) const { return *delta; }
  double operator()(const FrameInput& input) const {
    return input.drag ? (*this)(*input.drag) : *delta;
  }
  // A command with no overload above counts as 0; a new one that takes frames would compile and be
  // missed.
  template <class Other>
  double operator()(const Other& /*other*/) const {
    return 0.0;
  }
};

}  // namespace

void ScriptPlan::add(const ScriptCommand& command) {
  m_seconds_before.push_back(m_seconds_before.back() + std::visit(LineLength{&m_delta}, command));
  if (std::holds_alternative<RunUntil>(command)) m_untils_to = m_seconds_before.size() - 1;
}

// Lines of 2, 3 and 5 seconds give totals 0, 2, 5, 10: with one done at 2.5, the end is 2.5 + 10 -
// 2 = 10.5. A count past the last line is clamped, giving `now`.
PlannedEnd ScriptPlan::end_after(std::size_t done, double now) const {
  const std::size_t from = std::min(done, m_seconds_before.size() - 1);
  return {now + m_seconds_before.back() - m_seconds_before[from], m_untils_to > from};
}

}  // namespace bv
