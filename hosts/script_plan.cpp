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
  template <class Other>
  double operator()(const Other& /*other*/) const {
    return 0.0;
  }
};

}  // namespace

ScriptPlan::ScriptPlan(const ScenarioRunner::CheckedScript& script, float delta_seconds) {
  const std::size_t count = script.commands.size();
  std::vector<double> lengths(count);
  float delta = delta_seconds;
  for (std::size_t i = 0; i < count; ++i)
    lengths[i] = std::visit(LineLength{&delta}, script.commands[i].second);
  m_seconds_from.assign(count + 1, 0.0);
  m_until_from.assign(count + 1, false);
  for (std::size_t i = count; i-- > 0;) {
    m_seconds_from[i] = m_seconds_from[i + 1] + lengths[i];
    m_until_from[i] =
        m_until_from[i + 1] || std::holds_alternative<RunUntil>(script.commands[i].second);
  }
}

PlannedEnd ScriptPlan::end_after(std::size_t done, double now) const {
  const std::size_t from = std::min(done, m_seconds_from.size() - 1);
  return {now + m_seconds_from[from], m_until_from[from]};
}

}  // namespace bv
