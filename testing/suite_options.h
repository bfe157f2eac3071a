#pragma once
// What `beatvolt play` takes beyond the host's options: the scripts (files, folders, or "-" for
// the console), and for a suite its parallel jobs, JUnit report, filter and shard.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/script_selection.h"

namespace bv {

struct PlayOptions {
  std::vector<std::string> scripts;
  int jobs = 1;
  std::optional<std::filesystem::path> junit_file;
  std::optional<std::string> filter;
  std::optional<Shard> shard;
  bool quiet = false;                                // no progress line
  bool update_screenshots = false;                   // `expect screenshot` writes references
  std::optional<std::filesystem::path> report_file;  // a suite's own: where a script reports
  std::optional<std::filesystem::path>
      output_folder;  // a suite: each script's log, timeline, diffs

  // A suite runs each script in a process of its own; one plain script file runs here.
  bool is_suite() const;
};

}  // namespace bv
