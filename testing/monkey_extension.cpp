#include "testing/monkey_extension.h"

#include <algorithm>

#include "script/scenario_session.h"
#include "testing/monkey_invariants.h"

namespace bv {

MonkeyExtension::MonkeyExtension(ScenarioSession& session, const SimAdNetwork* network,
                                 const SimShareService* share)
    : m_session(&session), m_network(network), m_share(share) {}

MonkeyExtension::~MonkeyExtension() = default;

Result<> MonkeyExtension::check_line(const std::vector<std::string>& words) const {
  if (words.size() != 1) return Problem::invalid("invariants: takes no words");
  return {};
}

LineOutcome MonkeyExtension::run_line(const std::vector<std::string>& /*words*/) {
  if (m_invariants) return {};
  m_invariants = std::make_unique<MonkeyInvariants>(m_session->runtime(), m_network, m_share);
  m_log_cursor = m_session->log_record().size();  // what came before is not the checks'
  return {};
}

std::optional<std::string> MonkeyExtension::watch() {
  if (!m_invariants || m_told) return std::nullopt;
  const LineRecord& log = m_session->log_record();
  for (std::size_t line = std::max(m_log_cursor, log.first_kept()); line < log.size(); ++line)
    m_invariants->on_log(log.line(line).text);
  m_log_cursor = log.size();
  m_invariants->check();
  if (!m_invariants->broken()) return std::nullopt;
  m_told = true;
  return std::string(broken_invariant_prefix) + m_invariants->broken()->what;
}

}  // namespace bv
