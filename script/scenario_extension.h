#pragma once
// ScenarioExtension: script lines and queries that belong to services outside the engine (the
// simulated ad network's `ads ...` lines and `ads.*` queries, the share service's `share ...`
// and `share.*`, the renderer's `screenshot FILE`). A host registers one per service; a line or
// query that no registered extension takes is "not available in this build" (exit 2).
// Main loop only; called between frames.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "script/run_marks.h"

namespace bv {

// A line that ran: a note to show (often empty), or why not; an invalid problem is a bad line
// (exit 2), a failed one a line that did not hold (exit 1). Its file and place are the runner's.
using LineOutcome = Result<std::string>;

// What the runner shows for a line: its note, or its problem.
inline const std::string& message_of(const LineOutcome& outcome) {
  return outcome ? *outcome : outcome.problem().what;
}

class ScenarioExtension {
 public:
  virtual ~ScenarioExtension() = default;

  // Whether lines whose first word is `command` ("ads", "share", "screenshot") are this one's.
  virtual bool takes_line(std::string_view command) const = 0;
  // A syntax check before the script runs (a whole script file is checked first).
  virtual Result<> check_line(const std::vector<std::string>& /*words*/) const { return {}; }
  // words[0] is the command.
  virtual LineOutcome run_line(const std::vector<std::string>& words) = 0;
  // Whether its lines act on the app's state (a service's user or switches), so a recording of
  // a session keeps them as they ran; not those that only look (a screenshot).
  virtual bool acts_on_app() const { return false; }

  // Whether a query name ("ads.banner") is this one's.
  virtual bool takes_query(std::string_view name) const = 0;
  // The value in its text form; nothing when the name is not one it knows (a bad line).
  virtual std::optional<std::string> query(std::string_view name) const = 0;

  // Marks a line of its own that ran on the timeline's lanes (the ad's user on the ad lane).
  virtual void mark(RunMarks& /*marks*/, double /*time_seconds*/,
                    const std::vector<std::string>& /*words*/) const {}

  // After every frame and every line: a problem the service watches for (a broken invariant),
  // which fails the line running then. Asked often: it must be cheap.
  virtual std::optional<std::string> watch() { return std::nullopt; }

  // At the end of a run: what went wrong in the service meanwhile (a sheet the outbox could not
  // take, ...), after waiting for its work to finish. Each one fails the run.
  virtual std::vector<std::string> run_failures() { return {}; }
};

}  // namespace bv
