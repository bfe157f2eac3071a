#pragma once
// ScriptReport: how one script of a suite went, as its own `beatvolt play` writes it for the
// suite (a small text file, one fact a line) and the suite reads it back: the exit status, the
// expects that held and the lines that failed, and each failed or invalid line with its message.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

struct ScriptProblem {
  enum class Kind { failed, invalid };
  Kind kind = Kind::failed;
  int line = 0;
  std::string message;  // as the runner printed it, without "SCRIPT:LINE: "
};

struct ScriptReport {
  int status = 0;
  int passed = 0;
  int failed = 0;
  std::vector<ScriptProblem> problems;
};

std::string to_text(const ScriptReport& report);
// Nothing when the text is not a report (the script's process died before writing it).
std::optional<ScriptReport> parse_script_report(std::string_view text);

}  // namespace bv
