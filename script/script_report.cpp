/*
 * Turns a script's report into lines of text and reads them back. Each line is a key, a space and
 * a value, so escaping a problem's message keeps it from being cut into lines of its own. The
 * reader undoes that escaping and gives up on the whole text at the first line it can't read.
 */
#include "script/script_report.h"

#include <charconv>

namespace bv {
namespace {

// A message stays on its line: newlines and backslashes are escaped.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string unescaped(std::string_view text) {
  std::string out;
  // Reads left to right and takes a backslash with the character after it, so an escaped backslash
  // followed by `n` gives a backslash and an `n`, not a newline. A lone backslash at the end is
  // kept.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      out += text[i + 1] == 'n' ? '\n' : text[i + 1];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<int> number(std::string_view text) {
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: `12x` stops early and `99999999999` overflows an int, so
  // both give nothing.
  if (text.empty() || error != std::errc() || stop != text.data() + text.size()) return {};
  return value;
}

}  // namespace

std::string to_text(const ScriptReport& report) {
  std::string out = "status " + std::to_string(report.status) + "\n";
  out += "passed " + std::to_string(report.passed) + "\n";
  out += "failed " + std::to_string(report.failed) + "\n";
  for (const ScriptProblem& problem : report.problems) {
    out += std::string(problem.kind == ScriptProblem::Kind::failed ? "failed-line " : "bad-line ") +
           std::to_string(problem.line) + " " + escaped(problem.message) + "\n";
  }
  return out;
}

std::optional<ScriptReport> parse_script_report(std::string_view text) {
  ScriptReport report;
  bool has_status = false;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // A last line without a newline has `end` at the text's size; the clamp keeps the prefix
    // within the text.
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, space);
    const std::string_view rest = line.substr(space + 1);
    if (key == "failed-line" || key == "bad-line") {
      const std::size_t gap = rest.find(' ');
      const auto number_of_line = number(rest.substr(0, gap));
      if (!number_of_line || gap == std::string_view::npos) return std::nullopt;
      report.problems.push_back(
          {key == "failed-line" ? ScriptProblem::Kind::failed : ScriptProblem::Kind::invalid,
           *number_of_line, unescaped(rest.substr(gap + 1))});
      continue;
    }
    const auto value = number(rest);
    if (!value) return std::nullopt;
    if (key == "status") {
      report.status = *value;
      has_status = true;
    } else if (key == "passed") {
      report.passed = *value;
    } else if (key == "failed") {
      report.failed = *value;
    } else {
      return std::nullopt;
    }
  }
  // Counts that are absent stay 0, but a text without a status, such as an empty one, is no
  // report.
  if (!has_status) return std::nullopt;
  return report;
}

}  // namespace bv
