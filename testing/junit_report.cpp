#include "testing/junit_report.h"

#include <cstdio>
#include <filesystem>

#include "testing/xml_text.h"

namespace bv {
namespace {

std::string seconds_text(double seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
  return buffer;
}

bool is_error(const SuiteCase& c) {
  return !c.report || (c.report->status != 0 && c.report->status != 1);
}
bool is_failure(const SuiteCase& c) {
  return c.report && c.report->status == 1;
}

std::string left_out(std::size_t bytes) {
  if (bytes == 0) return {};
  return "[the first " + std::to_string(bytes) +
         " bytes are left out here; the suite printed all of it]\n";
}

std::string problems_text(const SuiteCase& c) {
  std::string out;
  for (const ScriptProblem& problem : c.report->problems) {
    out += c.script + ":" + std::to_string(problem.line) + ": " + problem.message + "\n";
  }
  return out;
}

std::string testcase(const SuiteCase& c) {
  const std::filesystem::path path(c.script);
  std::string out = "    <testcase name=\"" + xml_escaped(path.stem().string()) +
                    "\" classname=\"" + xml_escaped(path.parent_path().string()) + "\" file=\"" +
                    xml_escaped(c.script) + "\" time=\"" + seconds_text(c.seconds) + "\"";
  const bool failure = is_failure(c);
  const bool error = is_error(c);
  if (!failure && !error && c.standard_output.empty() && c.standard_error.empty())
    return out + "/>\n";
  out += ">\n";
  if (failure || error) {
    std::string details;
    if (c.report && !c.report->problems.empty()) {
      details = problems_text(c);
    } else if (!c.standard_error.empty()) {
      details = c.standard_error;
    } else {
      details = c.script + ": the script's run ended with exit status " +
                std::to_string(c.exit_status) + " before it reported";
    }
    if (c.report && c.report->status == 130) details += c.script + ": interrupted\n";
    const std::string first = details.substr(0, details.find('\n'));
    out += std::string("      <") + (failure ? "failure" : "error") + " message=\"" +
           xml_escaped(first) + "\" type=\"" + (failure ? "expect" : "invalid") + "\">" +
           xml_escaped(details) + "</" + (failure ? "failure" : "error") + ">\n";
  }
  if (!c.standard_output.empty())
    out += "      <system-out>" + left_out(c.standard_output_left_out) +
           xml_escaped(c.standard_output) + "</system-out>\n";
  if (!c.standard_error.empty())
    out += "      <system-err>" + left_out(c.standard_error_left_out) +
           xml_escaped(c.standard_error) + "</system-err>\n";
  return out + "    </testcase>\n";
}

}  // namespace

std::string junit_xml(const std::vector<SuiteCase>& cases, double seconds) {
  int failures = 0;
  int errors = 0;
  std::string body;
  for (const SuiteCase& c : cases) {
    failures += is_failure(c) ? 1 : 0;
    errors += is_error(c) ? 1 : 0;
    body += testcase(c);
  }
  const std::string counts = "tests=\"" + std::to_string(cases.size()) + "\" failures=\"" +
                             std::to_string(failures) + "\" errors=\"" + std::to_string(errors) +
                             "\" time=\"" + seconds_text(seconds) + "\"";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"beatvolt play\" " +
         counts + ">\n  <testsuite name=\"beatvolt play\" " + counts + ">\n" + body +
         "  </testsuite>\n</testsuites>\n";
}

}  // namespace bv
