#pragma once
// ScenarioExtension: script lines and queries that belong to services outside the engine (the
// simulated ad network's `ads ...` lines and `ads.*` queries, the share service's `share ...`
// and `share.*`, the renderer's `screenshot FILE`). A host registers one per service; its verbs
// and query prefixes join the engine's in the session's verb table (script/verb_table.h), and a
// line it takes is parsed once into its own command. Main loop only; called between frames.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "script/run_marks.h"
#include "script/script_verb.h"

namespace bv {

// A line that ran: a note to show (often empty), or why not; an invalid problem is a bad line
// (exit 2), a failed one a line that did not hold (exit 1). Its file and place are the runner's.
using LineOutcome = Result<std::string>;

// What the runner shows for a line: its note, or its problem.
inline const std::string& message_of(const LineOutcome& outcome) {
  return outcome ? *outcome : outcome.problem().what;
}

// A line of an extension, read and checked: the extension's own typed command.
class ExtensionCommand {
 public:
  virtual ~ExtensionCommand() = default;
  virtual LineOutcome run() const = 0;
  // The line as a script writes it (the timeline's script lane, a recording).
  virtual std::string text() const = 0;
  // Whether it acts on the app's state (a service's user or switches), so a recording of a
  // session keeps it as it ran; not one that only looks (a screenshot).
  virtual bool acts_on_app() const { return false; }
  // Marks what it does on the timeline's lanes (the ad's user on the ad lane).
  virtual void mark(RunMarks& /*marks*/, double /*time_seconds*/) const {}
};

// The usual command: a value of the extension's own command type, which the extension runs and
// writes: `owner.run(value)` and `text_of(value)`, and where it has them
// `changes_app(value)` (whether it acts on the app) and `owner.mark(marks, time, value)`.
template <class Owner, class Value>
class OwnedCommand final : public ExtensionCommand {
 public:
  OwnedCommand(Owner& owner, Value value) : m_owner(&owner), m_value(std::move(value)) {}
  LineOutcome run() const override { return m_owner->run(m_value); }
  std::string text() const override { return text_of(m_value); }
  bool acts_on_app() const override {
    if constexpr (requires { changes_app(m_value); })
      return changes_app(m_value);
    else
      return false;
  }
  void mark(RunMarks& marks, double time_seconds) const override {
    if constexpr (requires { m_owner->mark(marks, time_seconds, m_value); })
      m_owner->mark(marks, time_seconds, m_value);
  }

 private:
  Owner* m_owner;
  Value m_value;
};

template <class Owner, class Value>
std::shared_ptr<const ExtensionCommand> owned_command(Owner& owner, Value value) {
  return std::make_shared<const OwnedCommand<Owner, Value>>(owner, std::move(value));
}

class ScenarioExtension {
 public:
  virtual ~ScenarioExtension() = default;

  // The first words of the lines it takes, with their usage and help rows, in help's order.
  virtual std::span<const ScriptVerb> verbs() const { return {}; }
  // A line whose first word (words[0]) is one of verbs(): its command, or why it is invalid.
  // Read once, before the script runs (a whole script file is checked first).
  virtual Result<std::shared_ptr<const ExtensionCommand>> parse_line(
      const std::vector<std::string>& words) {
    return Problem::invalid("\"" + words.front() + "\" is not a line of this extension");
  }

  // The prefixes of the queries it takes ("ads."): a session without it says which are missing
  // (script/verb_table.h).
  virtual std::span<const std::string_view> query_prefixes() const { return {}; }
  // Whether a query name ("ads.banner") is this one's: by default, one of its prefixes starts it.
  virtual bool takes_query(std::string_view name) const {
    for (const std::string_view prefix : query_prefixes())
      if (name.starts_with(prefix)) return true;
    return false;
  }
  // The value in its text form; nothing when the name is not one it knows (a bad line).
  virtual std::optional<std::string> query(std::string_view name) const = 0;
  // Its queries as `help` lists them ("ads.*"); empty: none listed.
  virtual std::string_view queries_help() const { return {}; }

  // After every frame and every line: a problem the service watches for (a broken invariant),
  // which fails the line running then. Asked often: it must be cheap.
  virtual Result<> watch() { return {}; }

  // At the end of a run: what went wrong in the service meanwhile (a sheet the outbox could not
  // take, ...), after waiting for its work to finish. Each one fails the run.
  virtual std::vector<std::string> run_failures() { return {}; }
};

}  // namespace bv
