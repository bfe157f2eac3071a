#pragma once
// What `beatvolt monkey` takes beyond the content options.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "testing/script_selection.h"

namespace bv {

struct MonkeyOptions {
  std::optional<std::uint64_t> seed;          // none: a random one, printed
  double hours = 1.0;                         // simulated hours of use
  std::optional<std::filesystem::path> save;  // the actions as a scenario script
  bool shrink = false;                        // a broken invariant's script shrunk as well

  // A campaign: one run per seed of first ... last (--seeds A..B), `jobs` at a time, this shard
  // of them; a broken seed's scripts are kept in `save`, a folder (default: the current one).
  struct Seeds {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
  };
  std::optional<Seeds> seeds;
  int jobs = 1;
  std::optional<std::filesystem::path> junit_file;
  std::optional<Shard> shard;
  bool quiet = false;                                // no progress line
  std::optional<std::filesystem::path> report_file;  // a campaign's own: where a seed reports
};

}  // namespace bv
