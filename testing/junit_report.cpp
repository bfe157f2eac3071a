/*
 * Builds the whole report as one string: junit_xml walks the cases once, counts each with the
 * predicates below and appends the element that testcase writes for it. Both use the same
 * predicates, so the counts in the header agree with the elements in the body. A case's own report
 * decides its status where there is one; the exit status of its process stands in only when there
 * is none. Text from scripts and streams is escaped where it is put into the XML, so the helpers
 * that gather it return it raw.
 */
#include "testing/junit_report.h"

#include <cstdio>
#include <filesystem>

#include "testing/xml_text.h"

namespace bv {
namespace {

// Three decimals, so 1.5 becomes "1.500"; a longer text than the buffer holds is cut by snprintf,
// not overrun.
std::string seconds_text(double seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
  return buffer;
}

// 128 + SIGHUP, SIGINT, SIGPIPE or SIGTERM: what a run that a signal stopped exits with.
bool is_stop_status(int status) {
  return status == 129 || status == 130 || status == 141 || status == 143;
}
// Each interrupted case also meets is_error, since no stop status is 0 or 1; it is therefore
// counted under errors in the totals.
bool is_interrupted(const SuiteCase& c) {
  return c.started && is_stop_status(c.report ? c.report->status : c.exit_status);
}
// A started case without a report is an error even when its exit status is 0. With a report, 0 is
// a pass and 1 a failure, so a case is never both failure and error.
bool is_error(const SuiteCase& c) {
  return c.started && (!c.report || (c.report->status != 0 && c.report->status != 1));
}
bool is_failure(const SuiteCase& c) {
  return c.report && c.report->status == 1;
}

// Its text has no characters that XML reserves, which is why testcase may put it in front of the
// escaped stream as it is.
std::string left_out(std::size_t bytes) {
  if (bytes == 0) return {};
  return "[the first " + std::to_string(bytes) +
         " bytes are left out here; the suite printed all of it]\n";
}

// Reads the report without a check, so the caller must have made sure there is one.
std::string problems_text(const SuiteCase& c) {
  std::string out;
  for (const ScriptProblem& problem : c.report->problems) {
    out += c.script + ":" + std::to_string(problem.line) + ": " + problem.message + "\n";
  }
  return out;
}

// Where Ctrl-C stopped it: the runner's own line says, else the signal ended it before.
std::string interruption(const SuiteCase& c) {
  const int status = c.report ? c.report->status : c.exit_status;
  const std::string by = status == 130 ? "Ctrl-C" : "signal " + std::to_string(status - 128);
  const std::string_view mark = ": interrupted at frame ";
  for (const std::string* stream : {&c.standard_error, &c.standard_output}) {
    // The last mark in a stream counts, and standard error is searched before standard output.
    // From ": interrupted at frame 120" followed by a line end, the digits give "at frame 120".
    const std::size_t at = stream->rfind(mark);
    if (at == std::string::npos) continue;
    const std::size_t from = at + mark.size();
    // When the digits run to the end of the stream this is npos; the length passed to substr is
    // then past the end and is cut to what is left.
    const std::size_t end = stream->find_first_not_of("0123456789", from);
    return "interrupted by " + by + " at frame " + stream->substr(from, end - from);
  }
  return "interrupted by " + by + " before it ended";
}

std::string testcase(const SuiteCase& c) {
  const std::filesystem::path path(c.script);
  // Without names of its own, a script "a/b.txt" gets the name "b" and the class name "a".
  const std::string name = c.name.empty() ? path.stem().string() : c.name;
  const std::string class_name = c.class_name.empty() ? path.parent_path().string() : c.class_name;
  std::string out = "    <testcase name=\"" + xml_escaped(name) + "\" classname=\"" +
                    xml_escaped(class_name) + "\" file=\"" + xml_escaped(c.script) + "\" time=\"" +
                    seconds_text(c.seconds) + "\"";
  if (!c.started) {
    return out +
           ">\n      <skipped message=\"not run: the run was interrupted before it "
           "started\"/>\n    </testcase>\n";
  }
  const bool failure = is_failure(c);
  const bool error = is_error(c);
  // A pass with nothing to show closes its tag at once; from here on the element has a body and
  // needs its end tag.
  if (!failure && !error && c.standard_output.empty() && c.standard_error.empty() &&
      c.attachments.empty())
    return out + "/>\n";
  out += ">\n";
  // Must come before the failure and error branch: an interrupted case is an error too and would
  // otherwise be written with type "invalid".
  if (is_interrupted(c)) {
    const std::string message = interruption(c);
    out += "      <error message=\"" + xml_escaped(message) + "\" type=\"interrupted\">" +
           xml_escaped(c.script + ": " + message) + "</error>\n";
  } else if (failure || error) {
    // The most exact source wins: the report's problems, else standard error, else a sentence with
    // the exit status.
    std::string details;
    if (c.report && !c.report->problems.empty()) {
      details = problems_text(c);
    } else if (!c.standard_error.empty()) {
      details = c.standard_error;
    } else {
      details = c.script + ": the script's run ended with exit status " +
                std::to_string(c.exit_status) + " before it reported";
    }
    // The attribute gets the first line only and the element's text gets all of it; without a line
    // end, find gives npos and the whole text is taken.
    const std::string first = details.substr(0, details.find('\n'));
    out += std::string("      <") + (failure ? "failure" : "error") + " message=\"" +
           xml_escaped(first) + "\" type=\"" + (failure ? "expect" : "invalid") + "\">" +
           xml_escaped(details) + "</" + (failure ? "failure" : "error") + ">\n";
  }
  std::string attached;
  for (const std::string& file : c.attachments) attached += "[[ATTACHMENT|" + file + "]]\n";
  // Attachments are written in system-out, so the element appears for them even when the script
  // printed nothing.
  if (!c.standard_output.empty() || !attached.empty())
    out += "      <system-out>" + left_out(c.standard_output_left_out) +
           xml_escaped(c.standard_output) + xml_escaped(attached) + "</system-out>\n";
  if (!c.standard_error.empty())
    out += "      <system-err>" + left_out(c.standard_error_left_out) +
           xml_escaped(c.standard_error) + "</system-err>\n";
  return out + "    </testcase>\n";
}

}  // namespace

std::string junit_xml(const std::vector<SuiteCase>& cases, double seconds,
                      std::string_view suite_name) {
  int failures = 0;
  int errors = 0;
  int skipped = 0;
  std::string body;
  for (const SuiteCase& c : cases) {
    failures += is_failure(c) ? 1 : 0;
    errors += is_error(c) ? 1 : 0;
    skipped += c.started ? 0 : 1;
    body += testcase(c);
  }
  // Used for both the outer and the inner element, which have equal totals because the report
  // holds a single suite.
  const std::string counts = "tests=\"" + std::to_string(cases.size()) + "\" failures=\"" +
                             std::to_string(failures) + "\" errors=\"" + std::to_string(errors) +
                             "\" skipped=\"" + std::to_string(skipped) + "\" time=\"" +
                             seconds_text(seconds) + "\"";
  const std::string name = xml_escaped(suite_name);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"" + name + "\" " + counts +
         ">\n  <testsuite name=\"" + name + "\" " + counts + ">\n" + body +
         "  </testsuite>\n</testsuites>\n";
}

}  // namespace bv
