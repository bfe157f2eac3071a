/*
 * Ties the invariants checker to a script session. Running the `invariants` line creates the
 * checker; until then watch returns at once. After that, each watch hands over the log lines added
 * since the last one, lets the checker look at the state, and turns the first broken invariant
 * into a failed result.
 */
#include "testing/monkey_extension.h"

#include <algorithm>
#include <array>

#include "script/scenario_session.h"
#include "testing/monkey_invariants.h"

namespace bv {

MonkeyExtension::MonkeyExtension(ScenarioSession& session, const SimAdNetwork* network,
                                 const SimShareService* share)
    : m_session(&session), m_network(network), m_share(share) {}

MonkeyExtension::~MonkeyExtension() = default;

namespace {

constexpr std::array<ScriptVerb, 1> rows{{
    {"invariants", "invariants", {"invariants", "the monkey's invariants, checked from here on"}},
}};

}  // namespace

std::string text_of(const MonkeyExtension::InvariantsLine& /*line*/) {
  return "invariants";
}

std::span<const ScriptVerb> invariants_verbs() {
  return rows;
}

std::span<const ScriptVerb> MonkeyExtension::verbs() const {
  return invariants_verbs();
}

Result<std::shared_ptr<const ExtensionCommand>> MonkeyExtension::parse_line(
    const std::vector<std::string>& words) {
  if (words.size() != 1) return Problem::invalid("invariants: takes no words");
  return owned_command(*this, InvariantsLine{});
}

LineOutcome MonkeyExtension::run(const InvariantsLine& /*line*/) {
  // A repeated line keeps the first checker, with the countdowns and memory readings it has
  // gathered.
  if (m_invariants) return {};
  m_invariants = std::make_unique<MonkeyInvariants>(m_session->runtime(), m_network, m_share);
  m_log_cursor = m_session->log_record().size();  // what came before is not the checks'
  return {};
}

Result<> MonkeyExtension::watch() {
  if (!m_invariants || m_told) return {};
  const LineRecord& log = m_session->log_record();
  for (std::size_t line = std::max(m_log_cursor, log.first_kept()); line < log.size(); ++line)
    m_invariants->on_log(log.line(line).text);
  m_log_cursor = log.size();
  // Runs after the log lines, so an engine error is told before a broken state found in the same
  // call.
  m_invariants->check();
  if (!m_invariants->broken()) return {};
  m_told = true;
  // The checker's text begins with "frame N: ", which completes the prefix.
  return Problem::failed(std::string(broken_invariant_prefix) + m_invariants->broken()->what);
}

}  // namespace bv
