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

namespace bv {

struct LineOutcome {
  enum class Kind { done, invalid, failed };  // invalid: a bad line (exit 2); failed: exit 1
  Kind kind = Kind::done;
  std::string message;  // why, for invalid and failed; an optional note for done

  static LineOutcome ok(std::string note = {}) { return {Kind::done, std::move(note)}; }
  static LineOutcome bad(std::string why) { return {Kind::invalid, std::move(why)}; }
  static LineOutcome fail(std::string why) { return {Kind::failed, std::move(why)}; }
};

class ScenarioExtension {
 public:
  virtual ~ScenarioExtension() = default;

  // Whether lines whose first word is `command` ("ads", "share", "screenshot") are this one's.
  virtual bool takes_line(std::string_view command) const = 0;
  // A syntax check before the script runs (a whole script file is checked first); nothing: fine.
  virtual std::optional<std::string> check_line(const std::vector<std::string>& /*words*/) const {
    return std::nullopt;
  }
  // words[0] is the command.
  virtual LineOutcome run_line(const std::vector<std::string>& words) = 0;

  // Whether a query name ("ads.banner") is this one's.
  virtual bool takes_query(std::string_view name) const = 0;
  // The value in its text form; nothing when the name is not one it knows (a bad line).
  virtual std::optional<std::string> query(std::string_view name) const = 0;
};

}  // namespace bv
