/*
 * Builds the list of scripts to play in three passes: expand the named files and folders, drop
 * repeats and filter, then keep one shard. Names that cannot be used become problem texts beside
 * the result, so one bad name doesn't stop the others.
 */
#include "testing/script_selection.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "core/whole_number.h"

namespace bv {
namespace {

// With flags 0 a * also matches slashes, so a glob can span folders; trying the bare file name
// lets tap*.script match at any depth.
bool matches(const std::string& glob, const std::string& script) {
  const std::string name = std::filesystem::path(script).filename().string();
  return ::fnmatch(glob.c_str(), script.c_str(), 0) == 0 ||
         ::fnmatch(glob.c_str(), name.c_str(), 0) == 0;
}

}  // namespace

std::optional<Shard> parse_shard(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const Result<int> index = parse_whole<int>(text.substr(0, slash));
  const Result<int> count = parse_whole<int>(text.substr(slash + 1));
  // 2/3 passes, while 0/3 and 4/3 do not. A count of at least 1 also keeps the modulo in
  // select_scripts from dividing by zero.
  if (!index || !count || *count < 1 || *index < 1 || *index > *count) return std::nullopt;
  return Shard{*index, *count};
}

ScriptSelection select_scripts(const std::vector<std::string>& named,
                               const std::optional<std::string>& filter,
                               const std::optional<Shard>& shard) {
  namespace fs = std::filesystem;
  ScriptSelection selection;
  std::vector<std::string> found;
  for (const std::string& name : named) {
    std::error_code error;
    if (fs::is_directory(name, error)) {
      std::vector<std::string> inside;
      for (auto it = fs::recursive_directory_iterator(name, error);
           !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".script")
          inside.push_back(it->path().string());
      }
      // Scripts found before the error are still added below.
      if (error)
        selection.problems.push_back(name + ": cannot read the folder: " + error.message());
      // Directory iteration has no specified order. Sorting each folder separately keeps the order
      // of the names given.
      std::sort(inside.begin(), inside.end());
      found.insert(found.end(), inside.begin(), inside.end());
    } else if (fs::is_regular_file(name, error)) {
      // A file named directly is taken whatever its extension.
      found.push_back(name);
    } else {
      selection.problems.push_back(name + ": " +
                                   (fs::exists(name, error) ? "not a script file or a folder"
                                                            : "no such script file or folder"));
    }
  }
  std::vector<std::string> picked;
  for (const std::string& script : found) {
    // Repeats, compared as spelled, go before sharding, so each script has one position in the
    // sorted list.
    if (std::find(picked.begin(), picked.end(), script) != picked.end()) continue;
    if (!filter || matches(*filter, script)) picked.push_back(script);
  }
  if (shard) {
    std::vector<std::string> ordered = picked;
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> share;
    for (const std::string& script : picked) {
      const auto at = std::lower_bound(ordered.begin(), ordered.end(), script) - ordered.begin();
      // Positions come from the sorted copy, but the play order stays: for c, a, b, shard 1/2
      // takes positions 0 and 2 and plays c, then a.
      if (at % shard->count == shard->index - 1) share.push_back(script);
    }
    picked = std::move(share);
  }
  selection.scripts = std::move(picked);
  return selection;
}

}  // namespace bv
