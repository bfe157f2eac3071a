#pragma once
// A suite's results as a JUnit XML report, the form CI servers read: one <testcase> per script
// (named after the script's file, its folder as the class name), a <failure> for an expect or a
// line that failed and an <error> for a script that is invalid, each with "FILE:LINE: message",
// the script's time, and what it wrote to standard output and standard error. Pure.
#include <cstddef>
#include <string>
#include <vector>

#include "script/script_report.h"

namespace bv {

struct SuiteCase {
  std::string script;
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

std::string junit_xml(const std::vector<SuiteCase>& cases, double seconds);

}  // namespace bv
