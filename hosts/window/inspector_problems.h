#pragma once
// InspectorProblems: why the inspector's last action on a control failed, kept per control so the
// panel shows each beside the field, button or switch it concerns and names it. A problem lasts
// while its condition holds ("no ad on screen" while none is) and ends when the control next
// succeeds. Main loop only.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace bv {

class InspectorProblems {
 public:
  struct Problem {
    std::string control;  // as the panel names it: "Label.size", "Close"
    std::string what;
    std::function<bool()> holds;  // false once the problem no longer applies
  };

  // `key` is the control's: "field Label.size", "ads close", "select PATH".
  void report(std::string key, Problem problem) { m_problems[std::move(key)] = std::move(problem); }
  void clear(std::string_view key);
  // Forgets those that no longer hold.
  void settle();

  // The control's problem while it holds, or nothing.
  const Problem* find(std::string_view key) const;
  // "CONTROL: WHAT" of each that holds, joined by "; ", or "none".
  std::string text() const;

 private:
  std::map<std::string, Problem, std::less<>> m_problems;
};

}  // namespace bv
