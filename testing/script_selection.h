#pragma once
// Which scripts a suite plays: the files and folders the command line names (a folder stands for
// every `*.script` under it, in path order), those whose path or file name matches --filter, and
// of those the --shard I/N share: every N-th in path order from the I-th, so the same checkout
// always splits the same way and the N shards together play each script once. Pure but for
// reading the folders.
#include <optional>
#include <string>
#include <vector>

namespace bv {

struct Shard {
  int index = 1;  // 1 ... count
  int count = 1;
};

// "I/N" with 1 <= I <= N; nothing when the text is not that.
std::optional<Shard> parse_shard(std::string_view text);

struct ScriptSelection {
  std::vector<std::string> scripts;
  std::vector<std::string> problems;  // a name that is neither a readable file nor a folder
};

ScriptSelection select_scripts(const std::vector<std::string>& named,
                               const std::optional<std::string>& filter,
                               const std::optional<Shard>& shard);

}  // namespace bv
