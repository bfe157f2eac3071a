/*
 * Keeps at most one failure per control key and treats one whose condition has lapsed as absent:
 * find and text skip it at once, though its entry stays in the map until it is settled, cleared or
 * replaced.
 */
#include "hosts/window/inspector_problems.h"

#include <iterator>

namespace bv {

void InspectorProblems::clear(std::string_view key) {
  if (const auto found = m_problems.find(key); found != m_problems.end()) m_problems.erase(found);
}

void InspectorProblems::settle() {
  std::erase_if(m_problems, [](const auto& entry) { return !entry.second.holds(); });
}

const InspectorProblems::Problem* InspectorProblems::find(std::string_view key) const {
  // The map's transparent comparator lets the string_view be looked up without building a string.
  const auto found = m_problems.find(key);
  if (found == m_problems.end() || !found->second.holds()) return nullptr;
  return &found->second;
}

std::string InspectorProblems::text() const {
  std::string out;
  for (const auto& [key, problem] : m_problems) {
    if (!problem.holds()) continue;
    out += (out.empty() ? "" : "; ") + problem.control + ": " + problem.what;
  }
  return out.empty() ? "none" : out;
}

}  // namespace bv
