#pragma once
// What `beatvolt shrink` takes beyond the host's options.
#include <filesystem>
#include <optional>
#include <string>

namespace bv {

struct ShrinkOptions {
  std::string script;
  std::optional<std::filesystem::path> output;  // default: SCRIPT with .min.script
  int jobs = 0;                                 // candidates played at once; 0: one per core
  bool quiet = false;                           // no progress line
};

// Where the shrunk script fails, for those that report it (a monkey campaign's JUnit report).
struct ShrunkScript {
  std::filesystem::path file;
  int line = 0;  // in `file`
  std::string message;
};

// SCRIPT.script -> SCRIPT.min.script (any other name gets .min.script added).
std::filesystem::path default_shrunk_path(const std::filesystem::path& script);

}  // namespace bv
