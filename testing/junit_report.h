#pragma once
// A suite's results as a JUnit XML report, the form CI servers read: one <testcase> per script
// (named after the script's file, its folder as the class name), a <failure> for an expect or a
// line that failed and an <error> for a script that is invalid, each with "FILE:LINE: message",
// the script's time, and what it wrote to standard output and standard error. A script that Ctrl-C
// stopped is an <error> of type "interrupted" saying where; one that never started is <skipped>.
// Files kept with a case (a monkey seed's shrunk script) are named in its output as
// [[ATTACHMENT|PATH]], the form CI servers pick up. Pure.
#include <cstddef>
#include <string>
#include <vector>

#include "script/script_report.h"

namespace bv {

struct SuiteCase {
  std::string script;
  std::string name;        // empty: the script's file name
  std::string class_name;  // empty: the script's folder
  bool started = true;     // false: the run was interrupted before this one began
  std::vector<std::string> attachments;
  double seconds = 0.0;
  std::optional<ScriptReport> report;  // none: the script's process ended without one
  int exit_status = 0;
  // The end of each stream, at most `suite_output_kept_per_script` bytes (core/limits.h), and
  // how many bytes before it the report leaves out.
  std::string standard_output;
  std::string standard_error;
  std::size_t standard_output_left_out = 0;
  std::size_t standard_error_left_out = 0;
};

std::string junit_xml(const std::vector<SuiteCase>& cases, double seconds,
                      std::string_view suite_name = "beatvolt play");

}  // namespace bv
