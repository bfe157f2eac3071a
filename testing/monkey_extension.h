#pragma once
// The `invariants` line: from it on, the monkey's invariants (monkey_invariants.h) are checked
// after every frame and every line, and a broken one fails the line running then with
// "invariant broken at frame N: ...". A script the monkey saved starts with it, so `play` replays
// a broken invariant at the same frame with the same message (and `shrink` keeps to it); any
// script may ask for the checks. Main loop only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/scenario_extension.h"

namespace bv {

class MonkeyInvariants;
class ScenarioSession;
class SimAdNetwork;
class SimShareService;

inline constexpr std::string_view broken_invariant_prefix = "invariant broken at ";

class MonkeyExtension final : public ScenarioExtension {
 public:
  // The services' screens, when the session has them, for the invariants about what covers it.
  MonkeyExtension(ScenarioSession& session, const SimAdNetwork* network,
                  const SimShareService* share);
  ~MonkeyExtension() override;

  std::span<const ScriptVerb> verbs() const override;
  Result<std::shared_ptr<const ExtensionCommand>> parse_line(
      const std::vector<std::string>& words) override;
  struct InvariantsLine {};
  LineOutcome run(const InvariantsLine& line);
  bool takes_query(std::string_view /*name*/) const override { return false; }
  std::optional<std::string> query(std::string_view /*name*/) const override {
    return std::nullopt;
  }
  Result<> watch() override;

 private:
  ScenarioSession* m_session;
  const SimAdNetwork* m_network;
  const SimShareService* m_share;
  std::unique_ptr<MonkeyInvariants> m_invariants;
  std::size_t m_log_cursor = 0;  // the next log line to look at
  bool m_told = false;           // the broken one fails one line only
};

std::string text_of(const MonkeyExtension::InvariantsLine& line);
// Its row in the verb table: `invariants`.
std::span<const ScriptVerb> invariants_verbs();

}  // namespace bv
